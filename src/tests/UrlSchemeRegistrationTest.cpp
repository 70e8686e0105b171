/*
 * Tests how the program registers itself as the handler of its URL scheme. For Windows this is a
 * list of per-user registry values. For XDG desktops it is a desktop entry with a quoted Exec
 * line, plus a default-handler line edited into mimeapps.list without disturbing other content.
 * XdgRegistrationTest runs the whole registration into data and config folders under a temporary
 * root and checks the files left there. It also checks that the folder lookup follows the XDG
 * variables, with HOME as the fallback.
 */
#include "core/UrlSchemeRegistration.h"
#include "shell/xdg/XdgUrlSchemeRegistration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace Treplinor;

TEST(WindowsUrlSchemeTest, DescribesThePerUserProtocolKeys)
{
    // The scheme key holds a description and an empty URL Protocol value, the icon points at the
    // executable's first icon, and the open command quotes the executable and passes the URL as
    // %1.
    std::vector<RegistryValue> const expected {
        { "Software\\Classes\\treplinor", "", "URL:treplinor protocol" },
        { "Software\\Classes\\treplinor", "URL Protocol", "" },
        { "Software\\Classes\\treplinor\\DefaultIcon", "", "C:\\Program Files\\Treplinor\\Treplinor.exe,0" },
        { "Software\\Classes\\treplinor\\shell\\open\\command", "",
            "\"C:\\Program Files\\Treplinor\\Treplinor.exe\" \"%1\"" },
    };
    EXPECT_EQ(windows_url_scheme_values("treplinor", "C:\\Program Files\\Treplinor\\Treplinor.exe"), expected);
}

// Returns the entry's Exec line. If no entry is produced or no line starts with Exec=, it records
// a failed EXPECT and returns an empty string.
std::string exec_line(std::string_view executable)
{
    auto entry = scheme_handler_desktop_entry("treplinor", executable);
    EXPECT_TRUE(entry);
    std::istringstream lines(entry.value_or(""));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("Exec="))
            return line;
    }
    return {};
}

TEST(DesktopEntryTest, QuotesTheProgramPathAsTheDesktopEntryRulesSay)
{
    EXPECT_EQ(exec_line("/opt/treplinor/treplinor-desktop"), R"(Exec="/opt/treplinor/treplinor-desktop" %u)");
    // Spaces and non-ASCII characters need only the surrounding quotes.
    EXPECT_EQ(exec_line("/home/ana/Aplicații/Trep linor"), R"(Exec="/home/ana/Aplicații/Trep linor" %u)");
    // Inside quotes: \" \` \$ \\ ; then the string escape doubles each backslash, and % is doubled.
    EXPECT_EQ(exec_line(R"(/x/a"b`c$d\e%f)"), R"(Exec="/x/a\\"b\\`c\\$d\\\\e%%f" %u)");

    auto entry = scheme_handler_desktop_entry("treplinor", "/p/t");
    ASSERT_TRUE(entry);
    EXPECT_NE(entry->find("\nMimeType=x-scheme-handler/treplinor;\n"), std::string::npos);
    EXPECT_TRUE(entry->starts_with("[Desktop Entry]\n"));
    // A newline in the path would start a new line in the entry, so no entry is produced at all.
    EXPECT_FALSE(scheme_handler_desktop_entry("treplinor", "/p/a\nExec=evil"));
}

// The file text before the edit and the exact text expected after it.
struct MimeappsCase {
    char const* before;
    char const* after;
};

class MimeappsTest : public testing::TestWithParam<MimeappsCase> { };

TEST_P(MimeappsTest, SetsTheDefaultAndKeepsEverythingElse)
{
    // Compared as whole strings, so any change to unrelated lines, blank lines or comments fails.
    EXPECT_EQ(with_default_scheme_handler(GetParam().before, "treplinor", "t.desktop"), GetParam().after);
}

// From empty text, the group and the key are both created, ending with a newline.
INSTANTIATE_TEST_SUITE_P(Edits, MimeappsTest,
    testing::Values(MimeappsCase { "", "[Default Applications]\nx-scheme-handler/treplinor=t.desktop\n" },
        // Added at the end of the existing group, before the next one.
        MimeappsCase {
            "[Default Applications]\ntext/html=firefox.desktop\n\n[Added Associations]\nimage/png=eog.desktop;\n",
            "[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/treplinor=t.desktop\n\n"
            "[Added Associations]\nimage/png=eog.desktop;\n" },
        // An old value is replaced in place; a same-named key in another group is not touched.
        MimeappsCase { "[Added Associations]\nx-scheme-handler/treplinor=old.desktop;\n[Default Applications]\n"
                       "# mine\nx-scheme-handler/treplinor = old.desktop\nx-scheme-handler/treplinorx=keep.desktop",
            "[Added Associations]\nx-scheme-handler/treplinor=old.desktop;\n[Default Applications]\n"
            "# mine\nx-scheme-handler/treplinor=t.desktop\nx-scheme-handler/treplinorx=keep.desktop\n" },
        // No such group yet: appended after a blank line.
        MimeappsCase { "[Added Associations]\nimage/png=eog.desktop;\n",
            "[Added Associations]\nimage/png=eog.desktop;\n\n[Default Applications]\n"
            "x-scheme-handler/treplinor=t.desktop\n" }));

// Points both XDG folders into a fresh temporary root. Neither folder is created here, so each
// test creates what it needs.
class XdgRegistrationTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "treplinor-xdg-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        m_root = pattern;
        folders = { (m_root / "data").string(), (m_root / "config").string() };
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // Reads a whole file as text. A missing file reads as empty, so its absence shows up as a
    // failed comparison.
    static std::string read(std::filesystem::path const& path)
    {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path m_root;
    XdgFolders folders;
};

TEST_F(XdgRegistrationTest, WritesTheEntryAndTheDefaultIntoTheGivenFolders)
{
    std::filesystem::create_directories(folders.config_home);
    std::ofstream(std::filesystem::path(folders.config_home) / "mimeapps.list")
        << "[Default Applications]\ntext/html=firefox.desktop\n";

    // nullopt means success; any text returned is the error.
    ASSERT_EQ(register_url_scheme_for_user(folders, "treplinor", "/opt/t/treplinor-desktop"), std::nullopt);
    // Every start registers again; a second run changes nothing.
    ASSERT_EQ(register_url_scheme_for_user(folders, "treplinor", "/opt/t/treplinor-desktop"), std::nullopt);

    // The desktop entry goes into the applications folder of the data home, under the name
    // SCHEME_HANDLER_DESKTOP_FILE.
    auto const entry = read(std::filesystem::path(folders.data_home) / "applications" / SCHEME_HANDLER_DESKTOP_FILE);
    EXPECT_NE(entry.find("Exec=\"/opt/t/treplinor-desktop\" %u\n"), std::string::npos);
    // The entry's icon is installed under the name it gives, as a PNG of each size.
    EXPECT_NE(entry.find("\nIcon=ro.treplinor.desktop\n"), std::string::npos);
    // Each size must exist and start with the PNG signature.
    for (auto const* size : { "32x32", "128x128", "256x256" }) {
        auto icon = read(
            std::filesystem::path(folders.data_home) / "icons/hicolor" / size / "apps" / "ro.treplinor.desktop.png");
        EXPECT_TRUE(icon.starts_with("\x89PNG\r\n")) << size;
    }
    // The other type's default is kept and the scheme line appears once despite two runs. The
    // config folder must then hold mimeapps.list alone.
    EXPECT_EQ(read(std::filesystem::path(folders.config_home) / "mimeapps.list"),
        "[Default Applications]\ntext/html=firefox.desktop\nx-scheme-handler/treplinor="
            + std::string(SCHEME_HANDLER_DESKTOP_FILE) + "\n");
    // Written beside and renamed: no temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folders.config_home), {}), 1);
}

TEST_F(XdgRegistrationTest, FollowsTheUsualFallbacksAndFailsWithoutAHome)
{
    auto environment = [](std::map<std::string, std::string> values) {
        return [values](char const* name) -> std::optional<std::string> {
            if (auto found = values.find(name); found != values.end())
                return found->second;
            return std::nullopt;
        };
    };
    // A relative XDG_DATA_HOME is ignored in favour of the default under HOME, and a missing
    // XDG_CONFIG_HOME also falls back to HOME.
    auto from_home = xdg_folders(environment({ { "HOME", "/home/ana" }, { "XDG_DATA_HOME", "relative" } }));
    ASSERT_TRUE(from_home);
    EXPECT_EQ(from_home->data_home, "/home/ana/.local/share");
    EXPECT_EQ(from_home->config_home, "/home/ana/.config");
    // With both variables absolute, no HOME is needed.
    auto explicit_folders = xdg_folders(environment({ { "XDG_DATA_HOME", "/d" }, { "XDG_CONFIG_HOME", "/c" } }));
    ASSERT_TRUE(explicit_folders);
    EXPECT_EQ(explicit_folders->data_home, "/d");
    // With nothing set there is no home to fall back on, so no folders are returned.
    EXPECT_FALSE(xdg_folders(environment({})));

    // A folder that cannot be created is reported, not thrown.
    std::ofstream(m_root / "file") << "x";
    // A regular file where the data folder should be makes folder creation fail, and the failure
    // comes back as text.
    folders.data_home = (m_root / "file").string();
    EXPECT_NE(register_url_scheme_for_user(folders, "treplinor", "/opt/t/x"), std::nullopt);
}

}
