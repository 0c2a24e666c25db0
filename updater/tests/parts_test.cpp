// The updater's pieces: versions, the endpoint, the manifest, addresses and keys.
#include "updater/http.hpp"
#include "updater/manifest.hpp"
#include "updater/minisign.hpp"

#include "host/build_settings.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace morv::updater {
namespace {

struct VersionCase {
  const char* name;
  const char* a;
  const char* b;
  int order;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class Versions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(Versions, CompareAsSemanticVersions) {
  auto [name, a, b, order] = GetParam();
  ASSERT_TRUE(compare_versions(a, b).has_value()) << a << " " << b;
  EXPECT_EQ(*compare_versions(a, b), order) << a << " vs " << b;
  EXPECT_EQ(*compare_versions(b, a), -order) << b << " vs " << a;
}

INSTANTIATE_TEST_SUITE_P(Table, Versions,
                         ::testing::Values(VersionCase{"Equal", "0.1.2", "0.1.2", 0},
                                           VersionCase{"NumbersNotTexts", "0.1.10", "0.1.9", 1},
                                           VersionCase{"MajorFirst", "1.0.0", "0.99.99", 1},
                                           VersionCase{"PreReleaseBeforeRelease", "0.2.0-beta.1", "0.2.0", -1},
                                           VersionCase{"PreReleaseNumbers", "0.2.0-beta.2", "0.2.0-beta.10", -1},
                                           VersionCase{"FewerPreReleaseFieldsFirst", "0.2.0-beta", "0.2.0-beta.1", -1},
                                           VersionCase{"LeadingV", "v0.1.3", "0.1.2", 1},
                                           VersionCase{"BuildIgnored", "0.1.2+build.7", "0.1.2", 0},
                                           VersionCase{"HugeNumber", "12345678901234567890.0.0", "9.0.0", 1}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Versions, TextsThatAreNoVersionCompareToNothing) {
  for (const char* bad : {"", "1.2", "1.2.3.4", "01.2.3", "a.b.c", "1.2.3-", "1.2.3-be ta"}) {
    EXPECT_FALSE(compare_versions(bad, "0.1.2").has_value()) << bad;
  }
}

TEST(Endpoint, FillsEveryPlaceholder) {
  EXPECT_EQ(endpoint_url("https://h/api/app/update/{{target}}/{{arch}}/{{current_version}}", "linux", "x86_64", "0.1.2"),
            "https://h/api/app/update/linux/x86_64/0.1.2");
  EXPECT_EQ(endpoint_url(build_settings::update_endpoint, "linux", "aarch64", "0.1.2"),
            "https://127.0.0.1:8443/api/app/update/linux/aarch64/0.1.2");
}

TEST(Manifest, ANewerReleaseIsRead) {
  auto read = read_manifest(
      R"({"version":"0.2.0","notes":"速くなった","date":"2026-12-01T00:00:00Z","url":"https://h/p","signature":"c2ln"})",
      "0.1.2");
  ASSERT_TRUE(read) << read.error();
  auto& release = read.value();
  ASSERT_TRUE(release.has_value());
  EXPECT_EQ(release->version, "0.2.0");
  EXPECT_EQ(release->notes, "速くなった");
  EXPECT_EQ(release->date, "2026-12-01T00:00:00Z");
  EXPECT_EQ(release->url, "https://h/p");
}

TEST(Manifest, TheSameOrAnOlderReleaseIsNoUpdate) {
  for (const char* version : {"0.1.2", "0.1.1", "0.1.2-rc.1"}) {
    auto body = std::string(R"({"version":")") + version + R"(","url":"https://h/p","signature":"c2ln"})";
    auto read = read_manifest(body, "0.1.2");
    ASSERT_TRUE(read) << version;
    EXPECT_FALSE(read.value().has_value()) << version;
  }
}

struct BadManifest {
  const char* name;
  const char* body;
  const char* says;
};
void PrintTo(const BadManifest& c, std::ostream* os) { *os << c.name; }

class BadManifests : public ::testing::TestWithParam<BadManifest> {};

TEST_P(BadManifests, AreRefusedWithTheReason) {
  auto read = read_manifest(GetParam().body, "0.1.2");
  ASSERT_FALSE(read) << GetParam().body;
  EXPECT_NE(read.error().find(GetParam().says), std::string::npos) << read.error();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadManifests,
    ::testing::Values(
        BadManifest{"NotJson", "<html>", "JSON"}, BadManifest{"NotAnObject", "[1]", "JSON"},
        BadManifest{"NoVersion", R"({"url":"https://h/p","signature":"c2ln"})", "version"},
        BadManifest{"NoUrl", R"({"version":"0.2.0","signature":"c2ln"})", "url"},
        BadManifest{"EmptySignature", R"({"version":"0.2.0","url":"https://h/p","signature":""})", "signature"},
        BadManifest{"VersionNotAVersion", R"({"version":"next","url":"https://h/p","signature":"c2ln"})", "next"},
        BadManifest{"NotesNotAText", R"({"version":"0.2.0","url":"https://h/p","signature":"c2ln","notes":7})",
                    "notes"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Addresses, OnlyHttpsOrLoopbackHttpIsFetched) {
  for (const char* url : {"https://updates.example/p", "HTTPS://x/p", "http://127.0.0.1:8080/p", "http://localhost/p",
                          "http://[::1]:9/p"}) {
    EXPECT_TRUE(url_allowed(url)) << url;
  }
  for (const char* url : {"http://updates.example/p", "http://127.0.0.1.evil.example/p", "http://localhost.evil/p",
                          "http://127.0.0.1:x@updates.example/pkg", "http://127.0.0.1@updates.example/pkg",
                          "https://user:secret@updates.example/p", "https://user@updates.example/p",
                          "file:///etc/passwd", "ftp://h/p", "https://", ""}) {
    EXPECT_FALSE(url_allowed(url)) << url;
  }
}

TEST(Keys, TheCompiledInKeyReads) {
  auto key = parse_public_key(build_settings::update_pubkey);
  ASSERT_TRUE(key) << key.error();
  EXPECT_EQ(key_id_text(key.value().key_id), "C44AE350FCDDFBD9");
}

TEST(Keys, BrokenKeysAndSignaturesSayWhy) {
  EXPECT_FALSE(parse_public_key("not base64!"));
  EXPECT_FALSE(parse_public_key("aGVsbG8="));  // "hello"
  EXPECT_FALSE(parse_signature("aGVsbG8="));
}

}  // namespace
}  // namespace morv::updater
