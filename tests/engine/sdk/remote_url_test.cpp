// The remote address is checked before anything goes out: scheme, host, port, and no plain http
// beyond this machine.

#include "engine/sdk/RemoteUrl.h"

#include <gtest/gtest.h>

namespace {

struct UrlCase {
    const char* text;
    const char* origin;  // null: refused
    const char* path;
};

class RemoteAddress : public ::testing::TestWithParam<UrlCase> {};

TEST_P(RemoteAddress, ParsesOrRefuses)
{
    const UrlCase& c = GetParam();
    std::string error;
    auto url = RemoteUrl::Parse(c.text, error);
    if (!c.origin) {
        EXPECT_FALSE(url) << c.text << " was accepted as " << url->Origin();
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_TRUE(url) << c.text << ": " << error;
    EXPECT_EQ(url->Origin(), c.origin);
    EXPECT_EQ(url->path, c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, RemoteAddress,
    ::testing::Values(UrlCase{"https://config.example.com/legwork.json", "https://config.example.com:443", "/legwork.json"},
                      UrlCase{"HTTPS://Config.Example.com:8443", "https://config.example.com:8443", "/"},
                      UrlCase{"https://example.com/c?env=prod#frag", "https://example.com:443", "/c?env=prod"},
                      UrlCase{"http://127.0.0.1:8080/c.json", "http://127.0.0.1:8080", "/c.json"},
                      UrlCase{"http://localhost/c.json", "http://localhost:80", "/c.json"},
                      UrlCase{"http://[::1]:9000/c", "http://[::1]:9000", "/c"},
                      UrlCase{"https://example.com?x=1", "https://example.com:443", "/?x=1"},
                      // Refused.
                      UrlCase{"http://config.example.com/c.json", nullptr, nullptr},  // app keys in the clear
                      UrlCase{"ftp://example.com/c", nullptr, nullptr},
                      UrlCase{"example.com/c", nullptr, nullptr},
                      UrlCase{"https://user:pass@example.com/c", nullptr, nullptr},
                      UrlCase{"https://example.com:0/c", nullptr, nullptr},
                      UrlCase{"https://example.com:70000/c", nullptr, nullptr},
                      UrlCase{"https://example.com:/c", nullptr, nullptr},
                      UrlCase{"https://example.com:80x/c", nullptr, nullptr},
                      UrlCase{"https:///c", nullptr, nullptr},
                      UrlCase{"https://exa mple.com/c", nullptr, nullptr},
                      UrlCase{"https://example.com/c\r\nHost: evil", nullptr, nullptr},
                      UrlCase{"https://[::1/c", nullptr, nullptr}));

}  // namespace
