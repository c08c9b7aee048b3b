# The picture files of the game (assets/pictures/catalogue.h names their
# places): made by the native build's generator, packed into the web build.
set(VANTOREL_PICTURE_FILES
  vntnw.bax vntne.bax vntsw.bax vntse.bax vntla.BAX vntm.bax vnts.bax
  sigfoot2.bax stopsign.bax
  dc1.ttl dc2.ttl dc3.ttl dc4.ttl dc5.ttl dc6.ttl dc7.ttl dc8.ttl
  dc9.ttl dc10.ttl dc11.ttl dc12.ttl dc13.ttl)
