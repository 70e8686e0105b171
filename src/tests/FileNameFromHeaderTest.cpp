#include "core/FileNameFromHeader.h"
#include "core/OpenExtensions.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using namespace Treplinor;

struct NameCase {
    char const* what;
    std::optional<std::string> header;
    std::string expected;
};

class FileNameFromHeaderTest : public testing::TestWithParam<NameCase> { };

TEST_P(FileNameFromHeaderTest, GivesOneBareNameInsideItsFolder)
{
    auto const& c = GetParam();
    EXPECT_EQ(fileNameFromHeader(c.header), c.expected) << c.what;
}

std::string const LONG_STEM(300, 'a');

INSTANTIATE_TEST_SUITE_P(Names, FileNameFromHeaderTest,
    testing::Values(
        // What the UI's encoding produces comes back as it was named.
        NameCase { "spaces and diacritics", "Lista%20de%20plat%C4%83%20%C8%99i%20chitan%C8%9Be.pdf",
            "Lista de plată și chitanțe.pdf" },
        NameCase { "unreserved marks stay", "raport_2025-03!~*'(1).csv", "raport_2025-03!~*'(1).csv" },
        // Separators, plain or encoded, never name another folder, root or drive.
        NameCase { "slash", "a/b.pdf", "a_b.pdf" }, NameCase { "encoded slash", "a%2Fb.pdf", "a_b.pdf" },
        NameCase { "backslash", "a\\b.pdf", "a_b.pdf" }, NameCase { "encoded backslash", "a%5Cb.pdf", "a_b.pdf" },
        NameCase { "drive", "C:%5Ctemp%5Cx.pdf", "C__temp_x.pdf" },
        NameCase { "encoded colon", "C%3Ax.pdf", "C_x.pdf" },
        NameCase { "leading slashes", "///etc/passwd", "etc_passwd" },
        NameCase { "absolute, encoded", "%2Fetc%2Fpasswd", "_etc_passwd" },
        // Dot segments are resolved as a URL path would, so they cannot climb out.
        NameCase { "climbing", "../../.ssh/authorized_keys", ".ssh_authorized_keys" },
        NameCase { "encoded dots", "%2e%2E/%2E./x.pdf", "x.pdf" },
        NameCase { "encoded dots and slashes", "..%2F..%2Fx.pdf", ".._.._x.pdf" },
        NameCase { "backslash climbing", "..\\..\\x.pdf", "x.pdf" }, NameCase { "a/.", "dir/.", "dir_" },
        // Query and fragment marks end the path; tabs vanish; a lone % stays.
        NameCase { "question mark", "a?b.pdf", "a" }, NameCase { "hash", "a#b.pdf", "a" },
        NameCase { "tab", "a\tb.pdf", "ab.pdf" }, NameCase { "stray percent", "100%.pdf", "100%.pdf" },
        // Control characters decoded from the header are not kept in a name.
        NameCase { "encoded NUL and newline", "a%00b%0A.pdf", "a_b_.pdf" },
        // The decoder's edges: a sequence that ends the name, invalid hex and a lone or cut-short "%".
        NameCase { "sequence at the end", "Factura%20martie%C4%83", "Factura martie\xC4\x83" },
        NameCase { "encoded slash at the end", "a%2F", "a_" }, NameCase { "invalid hex", "a%zz.pdf", "a%zz.pdf" },
        NameCase { "lone percent", "%", "%" }, NameCase { "cut-short sequence", "a%2", "a%2" },
        // Everything else falls back to the default name.
        NameCase { "missing", std::nullopt, "document.pdf" }, NameCase { "empty", "", "document.pdf" },
        NameCase { "byte above 126", "plat\xC4\x83.pdf", "document.pdf" },
        NameCase { "DEL", "a\x7F.pdf", "document.pdf" }, NameCase { "newline", "a\nb.pdf", "document.pdf" },
        NameCase { "only slashes", "///", "document.pdf" }, NameCase { "climbs to nothing", "a/..", "document.pdf" },
        NameCase { "only dots", "..", "document.pdf" }, NameCase { "only a query", "?x=1", "document.pdf" },
        NameCase { "invalid UTF-8 once decoded", "%C4.pdf", "document.pdf" },
        // Longer than a file system takes: cut, keeping the extension.
        NameCase { "over-long", LONG_STEM + ".pdf", std::string(251, 'a') + ".pdf" }),
    [](auto const& info) {
        std::string name;
        for (char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(FileNameFromHeaderTest, CutsAnOverLongNameOnACharacterBoundary)
{
    std::string encoded;
    for (int i = 0; i < 200; ++i)
        encoded += "%C4%83"; // "ă", two bytes each
    auto name = fileNameFromHeader(encoded + ".pdf");
    EXPECT_LE(name.size(), MAX_FILE_NAME_BYTES);
    EXPECT_TRUE(name.ends_with("\xC4\x83.pdf")) << name;
}

struct ExtensionCase {
    char const* name;
    char const* extension;
    bool may_open;
};

class OpenExtensionTest : public testing::TestWithParam<ExtensionCase> { };

TEST_P(OpenExtensionTest, FollowsTheLastDotIgnoringCase)
{
    auto const& c = GetParam();
    EXPECT_EQ(file_extension(c.name), c.extension) << c.name;
    EXPECT_EQ(is_open_allowed(c.name), c.may_open) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Extensions, OpenExtensionTest,
    testing::Values(ExtensionCase { "Citiri.XLSX", "xlsx", true }, ExtensionCase { "lista.pdf", "pdf", true },
        ExtensionCase { "a.b.Csv", "csv", true }, ExtensionCase { "e-factura.xml", "xml", true },
        ExtensionCase { "note.txt", "txt", true }, ExtensionCase { "arhiva.zip", "zip", false },
        ExtensionCase { "raport.pdf.exe", "exe", false }, ExtensionCase { "README", "", false },
        ExtensionCase { ".pdf", "", false }, ExtensionCase { "trailing.", "", false }));

}
