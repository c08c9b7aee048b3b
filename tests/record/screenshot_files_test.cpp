// The screenshot key's files: the folder they go to, numbered pairs that
// never replace a file, and links in the folder that are never followed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/host.h"
#include "platform/screenshots.h"
#include "tests/support/files.h"

namespace vnt::platform {
namespace {

namespace fs = std::filesystem;

// Sets a variable for the test's life, and puts back what was there.
class Variable {
public:
    // The old value is copied into old_ before setenv runs, because the pointer getenv returns may
    // not survive a change to the environment. name_ keeps only the pointer, so the name must
    // outlive the object; the string literals used here do.
    Variable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value.c_str(), 1);
    }
    // A bare nullptr picks this overload, which unsets the variable, instead of being turned into
    // a std::string, which must not be built from null.
    Variable(const char* name, std::nullptr_t) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        unsetenv(name);
    }
    ~Variable() {
        // had_ tells a variable that was set but empty from one that was not set; old_ is empty in
        // both cases.
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(ScreenshotFolder, PicturesThenTheDataFolder) {
    testing::ScratchDirectory home;
    // Locals are destroyed in reverse order, so the variables are put back before the scratch home
    // goes. Unsetting the XDG ones keeps the machine's own settings out of the expected paths.
    const Variable h("HOME", home.path);
    const Variable config("XDG_CONFIG_HOME", nullptr);
    const Variable data("XDG_DATA_HOME", nullptr);
    {
        const Variable pictures("XDG_PICTURES_DIR", nullptr);
        // No pictures folder at all: the data folder.
        EXPECT_EQ(screenshotFolder(), home.path + "/.local/share/vantorel/screenshots");
        // ~/Pictures once it is there.
        fs::create_directory(home.file("Pictures"));
        EXPECT_EQ(screenshotFolder(), home.path + "/Pictures/Vantorel");
        // The user folders file names another one.
        fs::create_directories(home.file(".config"));
        fs::create_directory(home.file("Bilder"));
        testing::writeText(home.file(".config/user-dirs.dirs"),
                           "# a comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        // ~/Pictures still exists here, so this also shows that the file's entry goes before it,
        // with $HOME expanded.
        EXPECT_EQ(screenshotFolder(), home.path + "/Bilder/Vantorel");
        // A pictures folder set to the home folder means none.
        testing::writeText(home.file(".config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/\"\n");
        // With ~/Pictures gone and the entry naming the home folder itself, only the data folder
        // is left to choose.
        fs::remove(home.file("Pictures"));
        EXPECT_EQ(screenshotFolder(), home.path + "/.local/share/vantorel/screenshots");
    }
    // The user folders file still names the home folder, so this answer can only come from the
    // variable, which goes first.
    const Variable pictures("XDG_PICTURES_DIR", home.file("Bilder"));
    EXPECT_EQ(screenshotFolder(), home.path + "/Bilder/Vantorel");
}

// One flat colour fills the page, so a single pixel read back tells which shot a file holds.
std::vector<uint32_t> pageOf(uint32_t colour) {
    return std::vector<uint32_t>(static_cast<size_t>(kPagePixels), colour);
}

TEST(ScreenshotFiles, EachShotTakesTheNextNumberAndLinksAreNotFollowed) {
    testing::ScratchDirectory scratch;
    // Neither folder exists yet; the first save has to make both.
    const std::string folder = scratch.file("Pictures/Vantorel");
    const std::vector<uint32_t> shown(640 * 480, 0x00AA00);

    const SavedScreenshot first = saveScreenshot(folder, pageOf(0x0000AA), shown, 640, 480);
    ASSERT_EQ(first.error, "");
    EXPECT_EQ(first.name, "vantorel-0001");
    EXPECT_EQ(first.pagePath, folder + "/vantorel-0001.png");
    EXPECT_EQ(first.shownPath, folder + "/vantorel-0001-shown.png");

    // A link where the next shot would go, to a file that is not ours.
    const std::string outside = scratch.file("outside.png");
    testing::writeText(outside, "not ours\n");
    // Only the page's name is taken, not 0002-shown, yet the whole number is passed over and the
    // next pair is 0003.
    ASSERT_EQ(symlink(outside.c_str(), (folder + "/vantorel-0002.png").c_str()), 0);
    const SavedScreenshot second = saveScreenshot(folder, pageOf(0xAA0000), shown, 640, 480);
    ASSERT_EQ(second.error, "");
    EXPECT_EQ(second.name, "vantorel-0003");
    EXPECT_EQ(testing::readText(outside), "not ours\n");

    testing::PngFile page, picture, again;
    ASSERT_TRUE(testing::readPng(first.pagePath, page));
    EXPECT_EQ(page.width, 640u);
    EXPECT_EQ(page.height, 350u);
    EXPECT_EQ(page.at(10, 10), 0x0000AAu);
    ASSERT_TRUE(testing::readPng(first.shownPath, picture));
    EXPECT_EQ(picture.width, 640u);
    EXPECT_EQ(picture.height, 480u);
    ASSERT_TRUE(testing::readPng(second.pagePath, again));
    EXPECT_EQ(again.at(10, 10), 0xAA0000u) << "the second shot is a file of its own";
    // The first file is read again, now that the second save is done, to compare its colour.
    ASSERT_TRUE(testing::readPng(first.pagePath, page));
    EXPECT_EQ(page.at(10, 10), 0x0000AAu) << "the first shot was replaced";
}

TEST(ScreenshotFiles, AFolderThatIsALinkIsRefused) {
    testing::ScratchDirectory scratch;
    fs::create_directories(scratch.file("elsewhere"));
    fs::create_directories(scratch.file("Pictures"));
    const std::string folder = scratch.file("Pictures/Vantorel");
    // The link leads to a real, writable directory, so a save that followed it would succeed and
    // leave files in elsewhere.
    ASSERT_EQ(symlink(scratch.file("elsewhere").c_str(), folder.c_str()), 0);
    const SavedScreenshot saved =
        saveScreenshot(folder, pageOf(0), std::vector<uint32_t>(640 * 480), 640, 480);
    EXPECT_NE(saved.error.find("is a link"), std::string::npos) << saved.error;
    EXPECT_TRUE(fs::is_empty(scratch.file("elsewhere")));
}

}  // namespace
}  // namespace vnt::platform
