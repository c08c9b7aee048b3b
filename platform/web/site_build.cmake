# Writes the service worker into the site with its cache named by the build:
# the first 16 hex digits of a SHA-256 over the site's files.
#   cmake -DSITE=DIR -DTEMPLATE=platform/web/sw.js -P platform/web/site_build.cmake
set(sums "")
foreach(file index.html page.js page.css manifest.webmanifest icon.svg README.md
             vantorel.js vantorel.wasm vantorel.data)
  file(SHA256 "${SITE}/${file}" sum)
  string(APPEND sums "${file} ${sum}\n")
endforeach()
string(SHA256 build "${sums}")
string(SUBSTRING "${build}" 0 16 build)
file(READ "${TEMPLATE}" worker)
string(REPLACE "@VANTOREL_BUILD@" "${build}" worker "${worker}")
file(WRITE "${SITE}/sw.js" "${worker}")
