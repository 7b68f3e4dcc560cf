// Which pages the game opens for the player, and the address each becomes.

#include "engine/host/page_address.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "engine/host/recording_host.h"
#include "store/temp_dir.h"

namespace hh {
namespace {

namespace fs = std::filesystem;

// Two separate temporary folders: one plays the installed game, the other holds a file that must
// never be reachable. The installed folder has a page in a subfolder, a page with a space in its
// name, and a link leading to the other folder.
class PageAddress : public ::testing::Test {
protected:
    PageAddress() {
        fs::create_directories(installed.path() / "privacy");
        installed.Write("privacy/English.html", "<p>kept here</p>");
        installed.Write("my notes.html", "<p>spaces</p>");
        outside.Write("secret.txt", "not the game's");
        // By its path the link lies inside the installed folder, so only resolving it shows that
        // its target is outside.
        fs::create_symlink(outside.path() / "secret.txt", installed.path() / "link.html");
    }
    std::optional<std::string> Check(const std::string& page) { return CheckedPageUrl(page, installed.str()); }
    // The expected URLs use the canonical path, since the temporary folder may itself be reached
    // through a link.
    std::string Root() { return fs::canonical(installed.path()).string(); }

    testing::TempDir installed;
    testing::TempDir outside;
};

TEST_F(PageAddress, HttpsPagesAndInstalledFilesOpenEverythingElseIsRefused) {
    struct Case {
        std::string page;
        bool opens;
    };
    // The scheme is matched without regard to case, and plain http is refused along with the other
    // schemes. An https address also needs a host and may hold no space or line break. A file must
    // exist, be a regular file and resolve to a place inside the installed folder; a file URL that
    // names a host is refused too.
    const Case cases[] = {
        {"https://example.org/hitch-and-haul?from=menu", true},
        {"HTTPS://example.org/", true},
        {"http://example.org/", false},
        {"javascript:alert(1)", false},
        {"mailto:help@example.org", false},
        {"market://details?id=hitchhaul", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://example.org/a page", false},
        {"https://example.org/\n", false},
        {"privacy/../../secret.txt", false},
        {(outside.path() / "secret.txt").string(), false},
        {"link.html", false},  // inside, but it leads out
        {"privacy/Missing.html", false},
        {"privacy", false},  // a folder
        {"file://elsewhere/privacy/English.html", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        std::string why;
        // The reason is filled in exactly when the page is refused, so an empty one goes with each
        // page that opens.
        const auto url = CheckedPageUrl(c.page, installed.str(), &why);
        EXPECT_EQ(url.has_value(), c.opens);
        EXPECT_EQ(why.empty(), c.opens);
    }
    // An accepted web address is passed on unchanged.
    EXPECT_EQ(*Check("https://example.org/x"), "https://example.org/x");
}

TEST_F(PageAddress, AnInstalledFileBecomesAFileUrlHoweverItIsNamed) {
    const std::string want = "file://" + Root() + "/privacy/English.html";
    // Relative path, absolute path, file URL and a path with a dot segment all end as the same
    // URL.
    EXPECT_EQ(Check("privacy/English.html"), want);
    EXPECT_EQ(Check(Root() + "/privacy/English.html"), want);
    EXPECT_EQ(Check("file://" + Root() + "/privacy/English.html"), want);
    EXPECT_EQ(Check("privacy/./English.html"), want);
    // The space has to be escaped as %20 to make a valid URL.
    EXPECT_EQ(Check("my notes.html"), "file://" + Root() + "/my%20notes.html");
    EXPECT_EQ(CheckedPageUrl("privacy/English.html", ""), std::nullopt);  // no installed folder: no files
}

TEST_F(PageAddress, TheHostOpensOnlyCheckedPagesAndLogsWhatItRefuses) {
    DebugLog::SetEcho(false);
    DebugLog::Clear();
    RecordingHost host;
    host.SetInstalledFolder(installed.str());
    EXPECT_TRUE(host.OpenPage("https://example.org/"));
    EXPECT_TRUE(host.OpenPage("privacy/English.html"));
    EXPECT_FALSE(host.OpenPage("http://example.org/"));
    // Only what was really opened is recorded, in order and in its checked form: the relative page
    // appears as a file URL and the refused one leaves no entry.
    EXPECT_EQ(host.opened, (std::vector<std::string>{"https://example.org/", "file://" + Root() + "/privacy/English.html"}));
    ASSERT_FALSE(DebugLog::Lines().empty());
    EXPECT_NE(DebugLog::Lines().back().find("page refused ('http://example.org/')"), std::string::npos);
}

}  // namespace
}  // namespace hh
