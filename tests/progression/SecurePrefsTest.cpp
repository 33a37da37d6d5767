/*
 * Checks the encrypted key-value store and the two codecs under it, AES in ECB mode and Base64.
 * Names and values are enciphered one by one with the entry key and written as Base64 lines; the
 * save file is those lines enciphered once more with the file key. The fixture's helpers build and
 * open both layers without going through SecurePrefs, so a test can craft damaged files and
 * compare exact contents. The store belongs to the current Runtime and has to be opened with Init
 * before entries are read or written.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/Culture.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "progression/AesEcb.h"
#include "progression/Base64.h"
#include "progression/SecurePrefs.h"

namespace fs = std::filesystem;
using Mirel::SecurePrefs;
using Mirel::SecurePrefsError;

namespace {

constexpr const char* kKey = "0123456789abcdef";                  // AES-128
constexpr const char* kFileKey = "fedcba9876543210FEDCBA9876543210";  // AES-256

std::string Hex(std::string_view s) {
  // Two hex digits and the terminator. The loop variable is unsigned so that a byte such as 0xc3
  // prints as "c3" and is not sign-extended to "ffffffc3" first.
  std::string out;
  char b[3];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02x", c);
    out += b;
  }
  return out;
}

// A view into the string, not a copy. A temporary argument lives until the end of the full
// expression, which is enough for the calls here that pass the span straight on to Encrypt or
// Encode.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

std::string Plain(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// A fresh store under the test keys, in a run of its own (the store goes
// with its Runtime); the culture is put back.
class SecurePrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    culture = engine::Culture::Current();
    SecurePrefs::Init(kKey, kFileKey);
  }
  void TearDown() override { engine::Culture::SetCurrent(culture); }
  engine::Runtime rt;
  // The save file's text, deciphered with the file key.
  static std::string FileText(const std::vector<uint8_t>& file) {
    // Removes the outer layer only: the result is the Base64 lines, whose names and values are
    // still enciphered with kKey.
    return Plain(Vey::AesEcb(kFileKey).Decrypt(file));
  }
  // A save file made of the given lines (already enciphered or not).
  static std::vector<uint8_t> FileOf(const std::string& text, const char* fileKey = kFileKey) {
    return Vey::AesEcb(fileKey).Encrypt(Bytes(text));
  }
  // One name or value as it stands in the store and on a line of the save file. ECB has no random
  // part, so the result can be compared with what SecurePrefs produced.
  static std::string Enc(const std::string& s) { return Vey::Base64::Encode(Vey::AesEcb(kKey).Encrypt(Bytes(s))); }
  engine::Culture culture;
};

TEST(AesEcbTest, KnownAnswerAndPaddingAndKeySizes) {
  // The AES-128 example of the standard: the first block is the cipher of
  // the plain block; a whole block of padding follows.
  std::string key, plain;
  // The key is the bytes 00 01 02 up to 0f, the plain block 00 11 22 up to ff.
  for (int i = 0; i < 16; ++i) key += char(i), plain += char(i * 0x11);
  const std::vector<uint8_t> c = Vey::AesEcb(key).Encrypt(Bytes(plain));
  ASSERT_EQ(c.size(), 32u);
  EXPECT_EQ(Hex(std::string(c.begin(), c.begin() + 16)), "69c4e0d86a7b0430d8cdb78070b4c55a");
  EXPECT_EQ(Plain(Vey::AesEcb(key).Decrypt(c)), plain);
  // ECB: equal plain blocks give equal cipher blocks.
  const std::vector<uint8_t> twice = Vey::AesEcb(key).Encrypt(Bytes(plain + plain));
  EXPECT_TRUE(std::equal(twice.begin(), twice.begin() + 16, twice.begin() + 16));

  for (size_t n : {0u, 1u, 8u, 15u, 17u, 31u, 33u, 64u}) {
    const std::vector<uint8_t> x = Vey::AesEcb(key).Encrypt(Bytes(std::string(n, 'x')));
    // Padding adds 1 to 16 bytes, so a length that is already a multiple of 16 grows by a whole
    // block: 15 gives 16, 17 gives 32, 64 gives 80 and even empty input gives 16.
    EXPECT_EQ(x.size(), (n / 16 + 1) * 16) << n;
  }
  for (size_t n : {0u, 1u, 15u, 17u, 20u, 33u}) EXPECT_THROW(Vey::AesEcb(std::string(n, 'k')), std::invalid_argument) << n;
  for (size_t n : {16u, 24u, 32u}) EXPECT_NO_THROW(Vey::AesEcb(std::string(n, 'k'))) << n;
  // A key of 16 UTF-8 bytes though fewer characters.
  EXPECT_NO_THROW(Vey::AesEcb("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9" "abcdefgh"));
}

TEST(Base64Test, RoundTripsAndRefusesBadText) {
  const std::array<std::pair<const char*, const char*>, 4> known = {
      {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}}};
  for (const auto& [plain, text] : known) {
    EXPECT_EQ(Vey::Base64::Encode(Bytes(plain)), text);
    EXPECT_EQ(Plain(Vey::Base64::Decode(text)), plain);
  }
  // In turn: two lengths that are not a multiple of four, too much padding, a character after the
  // padding, a line break, a space, padding inside a group, and characters outside the alphabet.
  // The decoder skips no white space, so a caller has to strip line ends before decoding.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zg=a", "Zm9v\nYmFy", "Zm9v YmE", "Zm=v", "****"})
    EXPECT_THROW(Vey::Base64::Decode(bad), std::invalid_argument) << bad;
}

TEST_F(SecurePrefsTest, MissingEntriesReadAsDefaultsAndAddStartsFromZero) {
  EXPECT_EQ(SecurePrefs::GetString("none"), "");
  EXPECT_EQ(SecurePrefs::GetInt("none"), 0);
  EXPECT_EQ(SecurePrefs::GetLong("none"), 0);
  EXPECT_EQ(SecurePrefs::GetFloat("none"), 0.0f);
  EXPECT_FALSE(SecurePrefs::GetBool("none"));
  EXPECT_FALSE(SecurePrefs::GetJson("none").has_value());
  EXPECT_FALSE(SecurePrefs::HasKey("none"));

  EXPECT_EQ(SecurePrefs::AddInt("count", 5), 5);
  EXPECT_TRUE(SecurePrefs::HasKey("count"));
  EXPECT_EQ(SecurePrefs::AddInt("count", -7), -2);
  // Beyond the 32-bit range, so a sum carried out in an int on the way would show.
  EXPECT_EQ(SecurePrefs::AddLong("big", 5'000'000'000LL), 5'000'000'000LL);
  EXPECT_EQ(SecurePrefs::AddLong("big", 1), 5'000'000'001LL);
  EXPECT_FLOAT_EQ(SecurePrefs::AddFloat("f", 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(SecurePrefs::AddFloat("f", 0.5f), 0.75f);
}

TEST_F(SecurePrefsTest, TypedValuesAreStoredAsTheirTextForms) {
  struct Case {
    const char* what;
    std::function<void()> set;
    const char* text;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"string", [] { SecurePrefs::SetString("k", "héllo"); }, "héllo",
       [] { EXPECT_EQ(SecurePrefs::GetString("k"), "héllo"); }},
      {"int", [] { SecurePrefs::SetInt("k", -2147483647 - 1); }, "-2147483648",
       [] { EXPECT_EQ(SecurePrefs::GetInt("k"), INT32_MIN); }},
      {"long", [] { SecurePrefs::SetLong("k", INT64_MAX); }, "9223372036854775807",
       [] { EXPECT_EQ(SecurePrefs::GetLong("k"), INT64_MAX); }},
      {"float", [] { SecurePrefs::SetFloat("k", 1.5f); }, "1.5", [] { EXPECT_EQ(SecurePrefs::GetFloat("k"), 1.5f); }},
      {"float that needs all its digits", [] { SecurePrefs::SetFloat("k", 1.0000001f); }, "1.0000001",
       [] { EXPECT_EQ(SecurePrefs::GetFloat("k"), 1.0000001f); }},
      {"bool true", [] { SecurePrefs::SetBool("k", true); }, "True", [] { EXPECT_TRUE(SecurePrefs::GetBool("k")); }},
      {"bool false", [] { SecurePrefs::SetBool("k", false); }, "False", [] { EXPECT_FALSE(SecurePrefs::GetBool("k")); }},
  };
  // The cases share the name "k". GetString reads back the stored text whatever the type of the
  // setter, which exposes the exact form, and the typed getter then has to parse that same text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    EXPECT_EQ(SecurePrefs::GetString("k"), c.text);
    c.check();
  }
  // Setting a name again replaced the entry each time.
  EXPECT_EQ(static_cast<long>(SecurePrefs::Keys().size()), 1);

  // Text written by other hands reads leniently where the formats allow it.
  SecurePrefs::SetString("k", " +42 ");
  EXPECT_EQ(SecurePrefs::GetInt("k"), 42);
  SecurePrefs::SetString("k", "tRuE");
  EXPECT_TRUE(SecurePrefs::GetBool("k"));
}

TEST_F(SecurePrefsTest, ValuesOfTheWrongFormThrowAndStayAsTheyAre) {
  SecurePrefs::SetString("k", "abc");
  EXPECT_THROW(SecurePrefs::GetInt("k"), SecurePrefsError);
  EXPECT_THROW(SecurePrefs::GetLong("k"), SecurePrefsError);
  EXPECT_THROW(SecurePrefs::GetFloat("k"), SecurePrefsError);
  EXPECT_THROW(SecurePrefs::GetBool("k"), SecurePrefsError);
  EXPECT_THROW(SecurePrefs::AddInt("k", 1), SecurePrefsError);
  EXPECT_THROW(SecurePrefs::GetJson("k"), SecurePrefsError);
  // The failed AddInt wrote nothing either: it has to parse the old value before it can store a
  // sum.
  EXPECT_EQ(SecurePrefs::GetString("k"), "abc");
  // One more than the largest int, 2147483647. The int getter throws instead of wrapping round,
  // while the same text is a valid long.
  SecurePrefs::SetString("k", "2147483648");
  EXPECT_THROW(SecurePrefs::GetInt("k"), SecurePrefsError);
  EXPECT_EQ(SecurePrefs::GetLong("k"), 2147483648LL);

}

// A file whose outer layer deciphers but one of whose names or values does
// not decode or decipher is refused whole, and the store is left empty: no
// later read at start-up can fail on it.
TEST_F(SecurePrefsTest, AFileWithAnyUnreadableEntryIsRefusedWhole) {
  // One complete entry, a name line and a value line. It is readable in the cases below too, so an
  // empty store afterwards shows that the good entry was dropped together with the bad one.
  const std::string good = Enc("a") + "\n" + Enc("1") + "\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a value that is not Base64", good + Enc("b") + "\nnot base64!\n"},
      {"a value that does not decipher", good + Enc("b") + "\nAAAAAAAAAAAAAAAAAAAAAA==\n"},
      {"a name that is not Base64", good + "n*me\n" + Enc("2") + "\n"},
      {"a name that does not decipher", "AAAAAAAAAAAAAAAAAAAAAA==\n" + Enc("2") + "\n" + good},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives the store something to lose: the refused load must remove this entry as well, not just
    // keep the file's entries out.
    SecurePrefs::SetInt("before", 1);
    EXPECT_THROW(SecurePrefs::Deserialize(FileOf(c.text)), SecurePrefsError);
    EXPECT_EQ(static_cast<long>(SecurePrefs::Keys().size()), 0);
  }
  SecurePrefs::Deserialize(FileOf(good));
  EXPECT_EQ(SecurePrefs::GetInt("a"), 1);
}

TEST_F(SecurePrefsTest, CultureDecidesTheDecimalSeparatorBothWays) {
  engine::Culture comma;
  comma.name = "de";
  comma.decimalSeparator = ',';
  // Left at its defaults, which use a point as the decimal separator.
  engine::Culture point;
  engine::Culture::SetCurrent(comma);
  SecurePrefs::SetFloat("f", 0.25f);
  EXPECT_EQ(SecurePrefs::GetString("f"), "0,25");
  EXPECT_EQ(SecurePrefs::GetFloat("f"), 0.25f);
  engine::Culture::SetCurrent(point);
  // The stored text carries no note of its culture, so a float written under one separator cannot
  // be read under another until it is set again.
  EXPECT_THROW(SecurePrefs::GetFloat("f"), SecurePrefsError);  // "0,25" is not a number here
  SecurePrefs::SetFloat("f", 0.25f);
  EXPECT_EQ(SecurePrefs::GetString("f"), "0.25");
}

TEST_F(SecurePrefsTest, JsonValuesAreWrittenInTheFixedFormAndReadBackTyped) {
  nlohmann::json value = nlohmann::json::object();
  value["text"] = "q\"b\\\b\f\n\r\t\x01~\x7f é€😀";
  value["int"] = 42;
  value["neg"] = -5;
  value["double"] = 0.1;
  value["whole double"] = 2.0;
  value["yes"] = true;
  value["none"] = nullptr;
  value["list"] = {1, "two", 3.5};
  SecurePrefs::SetJson("j", value);
  EXPECT_EQ(SecurePrefs::GetString("j"),
            R"({"double":0.1,"int":42,"list":[1,"two",3.5],"neg":-5,"none":null,)"
            R"("text":"q\"b\\\b\f\n\r\t\u0001~\u007f \u00e9\u20ac\ud83d\ude00","whole double":2.0,"yes":true})");
  const auto back = SecurePrefs::GetJson("j");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, value);
  // The types are checked on their own because nlohmann compares numbers by value, so 42 and an
  // unsigned 42, or 2.0 and 2, would be equal above. Its parser makes a non-negative integer
  // unsigned by default, and GetJson has to return a signed one.
  EXPECT_TRUE((*back)["int"].is_number_integer());
  EXPECT_FALSE((*back)["int"].is_number_unsigned());
  EXPECT_TRUE((*back)["whole double"].is_number_float());

  // JsonText goes in as written: the spaces after the comma and the colon survive, whereas a json
  // value is written out in the compact form.
  SecurePrefs::SetJson("t", Mirel::JsonText{R"([1, {"a": null}])"});
  EXPECT_EQ(SecurePrefs::GetString("t"), R"([1, {"a": null}])");
  EXPECT_EQ(SecurePrefs::GetJson("t")->at(1).at("a"), nullptr);
}

TEST_F(SecurePrefsTest, EntriesAreEncipheredTheSameWayEveryTime) {
  SecurePrefs::SetString("name", "value");
  // Keys yields the enciphered names, not the plain ones.
  const std::string storedName = *SecurePrefs::Keys().begin();
  EXPECT_EQ(storedName, Enc("name"));
  // Init on a store that is already open starts it again empty, so the second SetString really
  // enciphers the name anew.
  SecurePrefs::Init(kKey, kFileKey);  // a new run
  EXPECT_EQ(static_cast<long>(SecurePrefs::Keys().size()), 0);
  SecurePrefs::SetString("name", "value");
  EXPECT_EQ(*SecurePrefs::Keys().begin(), storedName);
  SecurePrefs::Init("another key 16 b", kFileKey);
  SecurePrefs::SetString("name", "value");
  EXPECT_NE(*SecurePrefs::Keys().begin(), storedName);
}

TEST_F(SecurePrefsTest, SerializeWritesTwoLinesPerEntryUnderTheFileKey) {
  const std::vector<uint8_t> empty = *SecurePrefs::Serialize();
  // No entries means no text, and the padding of empty text is one whole block. An empty store
  // therefore still writes a file of 16 bytes, while a file of no bytes is refused on loading.
  EXPECT_EQ(empty.size(), 16u);
  EXPECT_EQ(FileText(empty), "");

  SecurePrefs::SetInt("a", 1);
  SecurePrefs::SetInt("a", 2);
  // Setting "a" twice leaves one entry with the later value, and the last line ends with a line
  // break too.
  EXPECT_EQ(FileText(*SecurePrefs::Serialize()), Enc("a") + "\n" + Enc("2") + "\n");

  SecurePrefs::SetString("b", "x");
  SecurePrefs::SetBool("c", true);
  const std::vector<uint8_t> file = *SecurePrefs::Serialize();
  SecurePrefs::Init(kKey, kFileKey);
  SecurePrefs::Deserialize(file);
  EXPECT_EQ(SecurePrefs::GetInt("a"), 2);
  EXPECT_EQ(SecurePrefs::GetString("b"), "x");
  EXPECT_TRUE(SecurePrefs::GetBool("c"));
  EXPECT_EQ(SecurePrefs::DeserializeToDictionary(file),
            (std::map<std::string, std::optional<std::string>>{{"a", "2"}, {"b", "x"}, {"c", "True"}}));
  // Loading a file and serializing again gives the same bytes, so a save without changes leaves
  // the file's content alone.
  EXPECT_EQ(*SecurePrefs::Serialize(), file);
}

TEST_F(SecurePrefsTest, UnreadableSaveFilesThrowAndLeaveWhatWasRead) {
  SecurePrefs::SetString("kept", "before");
  const std::string good = Enc("a") + "\n" + Enc("1") + "\n";
  std::vector<uint8_t> truncated = FileOf(good + good);
  // Five bytes short, the length is no longer a multiple of the 16-byte block.
  truncated.resize(truncated.size() - 5);
  std::vector<uint8_t> lastBlockDamaged = FileOf(good);
  // One changed byte garbles the whole last plain block, and with it the padding. The text has 50
  // bytes, two lines of 24 characters and their line breaks, so that block holds 2 bytes of text
  // and 14 of padding.
  lastBlockDamaged.back() ^= 0x5a;
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    // How many entries a failed load leaves behind. A repeated name is noticed when the reader
    // reaches it, so "a" and "b" are already in the store by then, which makes 2; the other cases
    // fail before an entry is added.
    size_t entriesLeft;
  };
  const std::vector<Case> cases = {
      {"another file key", FileOf(good, "a different key!"), 0},
      {"truncated", truncated, 0},
      {"damaged last block", lastBlockDamaged, 0},
      {"no bytes", {}, 0},
      {"a name twice", FileOf(good + Enc("b") + "\n" + Enc("2") + "\n" + good), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set again for each case, since the failed load before it emptied the store.
    SecurePrefs::SetString("kept", "before");
    EXPECT_THROW(SecurePrefs::Deserialize(c.data), SecurePrefsError);
    EXPECT_EQ(static_cast<long>(SecurePrefs::Keys().size()), static_cast<long>(c.entriesLeft));
    EXPECT_FALSE(SecurePrefs::HasKey("kept"));
    EXPECT_THROW(SecurePrefs::DeserializeToDictionary(c.data), SecurePrefsError);
  }
}

// A file written under another file key passes the padding check about
// once in 256 keys; every entry must still read, so such a key is refused.
TEST_F(SecurePrefsTest, AnotherFileKeyThatPassesThePaddingCheckIsRefused) {
  // Twenty entries give the file many blocks, and a wrong key garbles them all even when the last
  // one happens to end in valid padding.
  for (int i = 0; i < 20; ++i) SecurePrefs::SetInt("entry_" + std::to_string(i), i);
  const std::vector<uint8_t> file = *SecurePrefs::Serialize();
  std::string wrongKey;
  for (int n = 0; n < 100000 && wrongKey.empty(); ++n) {
    // Adding 1000000 and cutting off the leading 1 pads the number with zeros to six digits: 42
    // becomes "000042". With the 10 characters before it the key keeps its 16 bytes for the whole
    // range of n.
    const std::string key = "wrong key " + std::to_string(1000000 + n).substr(1);  // 16 bytes
    try {
      // Decrypt throws on bad padding, so the assignment after it is reached only with a key that
      // passes the check, and the loop ends there.
      Vey::AesEcb(key).Decrypt(file);
      wrongKey = key;
    } catch (const std::exception&) {
    }
  }
  ASSERT_FALSE(wrongKey.empty()) << "no key passed the padding check";
  // Only the file key is wrong. The refusal has to come from reading the entries, as the padding
  // check is known to pass.
  SecurePrefs::Init(kKey, wrongKey);
  EXPECT_THROW(SecurePrefs::Deserialize(file), SecurePrefsError);
  EXPECT_EQ(static_cast<long>(SecurePrefs::Keys().size()), 0);
  SecurePrefs::Init(kKey, kFileKey);
  SecurePrefs::Deserialize(file);
  EXPECT_EQ(SecurePrefs::GetInt("entry_19"), 19);
}

// Every change of the entries is announced, so whoever owns the file can
// save after it; what changes nothing, and loading, are not.
TEST_F(SecurePrefsTest, ChangesAreAnnouncedAndNothingElse) {
  int changes = 0;
  const auto handle = SecurePrefs::OnChanged().AddListener([&] { ++changes; });
  // Sets the counter back, runs one action and returns the number of announcements it caused, so
  // the steps do not add up.
  const auto step = [&](auto&& action) {
    changes = 0;
    action();
    return changes;
  };
  EXPECT_EQ(step([] { SecurePrefs::SetInt("a", 1); }), 1);
  EXPECT_EQ(step([] { SecurePrefs::SetInt("a", 1); }), 0);  // the same value
  // Reading the old value and storing the sum counts as one change.
  EXPECT_EQ(step([] { SecurePrefs::AddLong("coins", 5); }), 1);
  EXPECT_EQ(step([] { SecurePrefs::SetJson("j", nlohmann::json{{"x", 1}}); }), 1);
  EXPECT_EQ(step([] { SecurePrefs::DeleteKey("missing"); }), 0);
  EXPECT_EQ(step([] { SecurePrefs::DeleteKey("a"); }), 1);
  const std::vector<uint8_t> file = *SecurePrefs::Serialize();
  EXPECT_EQ(step([&] { SecurePrefs::Deserialize(file); }), 0);
  EXPECT_EQ(step([] { SecurePrefs::Clear(); }), 1);
  // The store is already empty, so clearing it again changes nothing.
  EXPECT_EQ(step([] { SecurePrefs::Clear(); }), 0);
  // The listener holds a reference to the local counter and must be gone before the function
  // returns.
  SecurePrefs::OnChanged().RemoveListener(handle);
}

TEST_F(SecurePrefsTest, ReadingIsLenientAboutLineEndsAndAOddLastLine) {
  // A name without a value line, "\r\n" line ends, and no final line end.
  const std::string text = Enc("a") + "\r\n" + Enc("1") + "\r\n" + Enc("b") + "\n" + Enc("2") + "\n" + Enc("c");
  // The name without a value line is kept with nullopt, which is distinct from an empty string.
  const auto dict = SecurePrefs::DeserializeToDictionary(FileOf(text));
  EXPECT_EQ(dict, (std::map<std::string, std::optional<std::string>>{{"a", "1"}, {"b", "2"}, {"c", std::nullopt}}));
  SecurePrefs::Deserialize(FileOf(text));
  EXPECT_EQ(SecurePrefs::GetInt("a"), 1);
  EXPECT_EQ(SecurePrefs::GetInt("b"), 2);
  EXPECT_TRUE(SecurePrefs::HasKey("c"));
  // HasKey looks at the name alone. Reading the entry throws instead of giving the default that a
  // missing name would give.
  EXPECT_THROW(SecurePrefs::GetString("c"), SecurePrefsError);
  // Such an entry is written back with an empty value line, which reads
  // again as the same entry without a value.
  SecurePrefs::Deserialize(*SecurePrefs::Serialize());
  EXPECT_TRUE(SecurePrefs::HasKey("c"));
  EXPECT_EQ(SecurePrefs::GetInt("b"), 2);
}

TEST_F(SecurePrefsTest, DeleteAndClear) {
  EXPECT_FALSE(SecurePrefs::DeleteKey("missing"));
  SecurePrefs::SetInt("a", 1);
  SecurePrefs::SetInt("b", 2);
  // The view is taken once and follows the store through the deletion and the clearing below, so
  // its size goes 2, 1, 0 without another call of Keys.
  const auto keys = SecurePrefs::Keys();  // a live view
  EXPECT_EQ(static_cast<long>(std::distance(keys.begin(), keys.end())), 2);
  EXPECT_FALSE(SecurePrefs::DeleteKey("missing"));
  EXPECT_TRUE(SecurePrefs::DeleteKey("a"));
  EXPECT_FALSE(SecurePrefs::DeleteKey("a"));
  EXPECT_EQ(static_cast<long>(std::distance(keys.begin(), keys.end())), 1);
  EXPECT_EQ(SecurePrefs::GetInt("b"), 2);
  SecurePrefs::Clear();
  EXPECT_EQ(static_cast<long>(std::distance(keys.begin(), keys.end())), 0);
}

TEST_F(SecurePrefsTest, UseBeforeInitAndBadKeys) {
  SecurePrefs::SetInt("a", 1);
  // A bad key leaves the running store as it was.
  EXPECT_THROW(SecurePrefs::Init("short", kFileKey), std::invalid_argument);
  // Here the entry key is good and the 17-byte file key is not. Both have to be checked before the
  // open store is replaced, or the entry "a" would be lost.
  EXPECT_THROW(SecurePrefs::Init(kKey, "seventeen bytes!!"), std::invalid_argument);
  EXPECT_TRUE(SecurePrefs::IsInitialized());
  EXPECT_EQ(SecurePrefs::GetInt("a"), 1);

  // Another run, whose store was never opened.
  {
    // Becomes the current run for this block; when it is destroyed at the end, the outer run and
    // its store are current again.
    const engine::Runtime other;
    EXPECT_FALSE(SecurePrefs::IsInitialized());
    // Serialize and Keys answer with nothing on a store that was not opened, while reading,
    // writing and loading entries throw.
    EXPECT_FALSE(SecurePrefs::Serialize().has_value());
    EXPECT_EQ(static_cast<long>(SecurePrefs::Keys().size()), 0);
    EXPECT_THROW(SecurePrefs::GetInt("a"), SecurePrefsError);
    EXPECT_THROW(SecurePrefs::SetInt("a", 1), SecurePrefsError);
    EXPECT_THROW(SecurePrefs::HasKey("a"), SecurePrefsError);
    EXPECT_THROW(SecurePrefs::Deserialize(std::vector<uint8_t>(16)), SecurePrefsError);
  }
  EXPECT_EQ(SecurePrefs::GetInt("a"), 1);  // this run's store is untouched
}

// The save file is plain AES-ECB-PKCS#7 twice over: the command-line tool
// deciphers it with nothing but the two keys.
TEST_F(SecurePrefsTest, SaveFileDeciphersWithTheCommandLineTool) {
  if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl command";
  // The process id keeps test runs that go on at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("secureprefs_cli_" + std::to_string(getpid()));
  fs::create_directories(dir);
  SecurePrefs::SetString("level_main", "7");
  SecurePrefs::SetString("greeting", "héllo wörld, a text longer than one block");
  const std::vector<uint8_t> file = *SecurePrefs::Serialize();
  ASSERT_TRUE(engine::Storage::WriteAllBytes(dir / "save.dat", file.data(), file.size()));
  // First takes the outer layer off the whole file, then handles lines.txt line by line: Base64
  // off, inner layer off, one line break added, since the deciphered text has none of its own. The
  // -K option wants the key in hex. The loop also reaches the last line because the serialized
  // text ends with a line break.
  const std::string script =
      "cd '" + dir.string() + "' && openssl enc -d -aes-256-ecb -K " + Hex(kFileKey) +
      " -in save.dat -out lines.txt && : > plain.txt && while read -r line; do "
      "printf '%s' \"$line\" | openssl base64 -d -A | openssl enc -d -aes-128-ecb -K " + Hex(kKey) +
      " >> plain.txt && echo >> plain.txt; done < lines.txt";
  ASSERT_EQ(std::system(script.c_str()), 0);
  const auto plain = engine::Storage::ReadAllText(dir / "plain.txt");
  ASSERT_TRUE(plain.has_value());
  // Entries enumerate in the order of their enciphered names.
  std::map<std::string, std::string> expected;
  // Keyed by the enciphered name, so that std::map puts the plain texts into the order of the
  // file; sorting by the plain names could give another one.
  expected[Enc("level_main")] = "level_main\n7\n";
  expected[Enc("greeting")] = "greeting\nhéllo wörld, a text longer than one block\n";
  std::string want;
  for (const auto& [name, lines] : expected) want += lines;
  EXPECT_EQ(*plain, want);
  fs::remove_all(dir);
}

}  // namespace
