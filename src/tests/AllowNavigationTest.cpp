/*
 * Tests the navigation policy: allowNavigation's verdict for a URL with the payment embed flag
 * cleared and set, newWindowRule for links that ask for a new window, and NavigationController,
 * which turns verdicts into a yes or no and hands external URLs to a UrlOpener. The cases show app
 * routes and local hosts loading in place, the payment flag letting only https pages load, and
 * files, scripts, other protocols and unparsable text being cancelled without reaching the system.
 */
#include "core/NavigationPolicy.h"
#include "shell/NavigationController.h"

#include <gtest/gtest.h>

namespace {

using namespace Treplinor;
using enum NavigationVerdict;

// One URL with the verdict expected while the payment embed is inactive and while it is active.
struct NavigationCase {
    char const* url;
    NavigationVerdict without_payment;
    NavigationVerdict with_payment;
};

class AllowNavigationTest : public testing::TestWithParam<NavigationCase> { };

TEST_P(AllowNavigationTest, Decides)
{
    auto const& c = GetParam();
    // A new flag starts inactive, which the first expectation depends on.
    PaymentEmbedFlag flag;
    EXPECT_EQ(allowNavigation(c.url, flag), c.without_payment) << c.url;
    flag.set_active(true);
    EXPECT_EQ(allowNavigation(c.url, flag), c.with_payment) << c.url << " (payment embed active)";
}

// URLs are not valid test names, so the generator names the cases "case0", "case1" and so on by
// index.
INSTANTIATE_TEST_SUITE_P(Policy, AllowNavigationTest,
    testing::Values(
        // The embedded UI and its routes.
        NavigationCase { "app://treplinor/", Allow, Allow },
        NavigationCase { "app://treplinor/admin/generate-bills?period=2025-03#top", Allow, Allow },
        NavigationCase { "asset://localhost/logo.svg", Allow, Allow },
        NavigationCase { "http://treplinor/index.html", Allow, Allow },
        // Local hosts whatever the scheme and port (the dev server is on 1420).
        NavigationCase { "http://localhost:1420/dashboard", Allow, Allow },
        NavigationCase { "https://127.0.0.1:8443/x", Allow, Allow }, NavigationCase { "ws://LOCALHOST/", Allow, Allow },
        NavigationCase { "https://user@localhost/", Allow, Allow },
        // Everything else leaves for the browser, unless it is the card processor's https page.
        NavigationCase { "https://www.example.ro/politica", OpenExternally, Allow },
        NavigationCase { "http://www.example.ro/", OpenExternally, OpenExternally },
        NavigationCase { "mailto:contact@example.ro?subject=Lista%20de%20plat%C4%83", OpenExternally, OpenExternally },
        NavigationCase { "tel:+40721000000", OpenExternally, OpenExternally },
        // Look-alikes of the local hosts.
        NavigationCase { "https://localhost.example.com/", OpenExternally, Allow },
        NavigationCase { "https://127.0.0.1.example.com/", OpenExternally, Allow },
        NavigationCase { "https://localhost@example.com/", OpenExternally, Allow },
        NavigationCase { "https://example.com/?next=http://localhost/", OpenExternally, Allow },
        NavigationCase { "https://example.com/#app://treplinor/", OpenExternally, Allow },
        NavigationCase { "http://[::1]:1420/", OpenExternally, OpenExternally },
        // Never loaded and never handed to the system: a dropped file, scripts,
        // other protocol handlers, what does not parse.
        NavigationCase { "file:///home/ana/Facturi/factura.pdf", Cancel, Cancel },
        NavigationCase { "javascript:alert(1)", Cancel, Cancel },
        NavigationCase { "data:text/html,<p>x</p>", Cancel, Cancel },
        NavigationCase { "smb://server/share", Cancel, Cancel }, NavigationCase { "about:blank", Cancel, Cancel },
        NavigationCase { "not a url", Cancel, Cancel }, NavigationCase { "", Cancel, Cancel }),
    [](auto const& info) { return "case" + std::to_string(info.index); });

// Only web and mail links go to the opener; app routes, files and blob URLs opening a new window
// are simply cancelled.
TEST(NewWindowRuleTest, HandsOnlyWebAndMailLinksToTheOpener)
{
    EXPECT_EQ(newWindowRule("https://www.example.ro/"), OpenExternally);
    EXPECT_EQ(newWindowRule("mailto:a@b.ro"), OpenExternally);
    EXPECT_EQ(newWindowRule("app://treplinor/dashboard"), Cancel);
    EXPECT_EQ(newWindowRule("file:///etc/passwd"), Cancel);
    EXPECT_EQ(newWindowRule("blob:app://treplinor/7d6c"), Cancel);
}

class RecordingOpener final : public UrlOpener {
public:
    void open_url(std::string const& url, Completion completion) override
    {
        opened.push_back(url);
        if (completion)
            completion("no browser");
    }
    void open_file(std::string const& path, Completion completion) override { open_url("file://" + path, completion); }
    std::vector<std::string> opened;
};

TEST(NavigationControllerTest, FollowsThePaymentEmbedFlagBothWays)
{
    PaymentEmbedFlag flag;
    RecordingOpener opener;
    NavigationController navigation(flag, opener);
    std::string const form = "https://secure.example-processor.ro/pay?id=7";

    // With the flag cleared the processor's page is OpenExternally, so the controller answers
    // false and passes the URL to the opener; with it set the page loads in place and the opener
    // is not called, which is why the form appears exactly twice.
    EXPECT_FALSE(navigation.allowNavigation(form));
    flag.set_active(true);
    EXPECT_TRUE(navigation.allowNavigation(form));
    flag.set_active(false);
    EXPECT_FALSE(navigation.allowNavigation(form));
    // The opener's failure changes nothing: the navigation stays cancelled.
    EXPECT_EQ(opener.opened, (std::vector<std::string> { form, form }));
}

TEST(NavigationControllerTest, RefusedWindowsReachTheOpenerOnlyWhenOpenable)
{
    PaymentEmbedFlag flag;
    RecordingOpener opener;
    NavigationController navigation(flag, opener);
    // Allow answers true without the opener; Cancel answers false and also leaves the opener
    // untouched.
    EXPECT_TRUE(navigation.allowNavigation("app://treplinor/dashboard"));
    EXPECT_FALSE(navigation.allowNavigation("file:///tmp/x.pdf"));
    // A refused window reaches the opener only when newWindowRule would open it externally, so the
    // javascript URL is dropped.
    navigation.refuse_new_window("https://www.example.ro/");
    navigation.refuse_new_window("javascript:alert(1)");
    EXPECT_EQ(opener.opened, (std::vector<std::string> { "https://www.example.ro/" }));
}

}
