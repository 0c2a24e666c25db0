#pragma once
// A seeded mutation loop for the fuzz targets: g++ has no libFuzzer, and CI
// wants a fixed, repeatable number of inputs. Each input is a corpus entry with
// a few random edits (flips, inserts, deletions, repeats, splices with another
// entry, bytes that parsers treat specially). A failed check prints the input's
// number and bytes and aborts, so the sanitizer build shows where.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace morv::testing {

class Mutator {
 public:
  explicit Mutator(std::uint64_t seed) : random_(seed) {}

  std::string next(const std::vector<std::string>& corpus) {
    std::string text = corpus[below(corpus.size())];
    const std::size_t edits = 1 + below(4);
    for (std::size_t i = 0; i < edits; ++i) edit(text, corpus);
    return text;
  }

 private:
  std::size_t below(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

  char special() {
    static constexpr char kBytes[] = "{}[]\",:\\0123456789.eE-+ \n\r\t\xff\xc3\xa9\xed\xa0\x80tfnu=/_";
    return kBytes[below(sizeof kBytes - 1)];
  }

  void edit(std::string& text, const std::vector<std::string>& corpus) {
    const std::size_t at = below(text.size() + 1);
    switch (below(6)) {
      case 0:
        if (!text.empty()) text[below(text.size())] ^= static_cast<char>(1u << below(8));
        break;
      case 1:
        text.insert(at, 1, special());
        break;
      case 2:
        text.erase(at, below(8) + 1);
        break;
      case 3: {  // repeat a piece, which grows nesting and lengths
        const std::string piece = text.substr(at, below(16) + 1);
        text.insert(at, piece);
        break;
      }
      case 4: {  // splice in a piece of another entry
        const std::string& other = corpus[below(corpus.size())];
        const std::size_t from = below(other.size() + 1);
        text.insert(at, other.substr(from, below(64) + 1));
        break;
      }
      default:
        if (!text.empty()) text[below(text.size())] = special();
    }
  }

  std::mt19937_64 random_;
};

// Runs `check` on the corpus itself, then on `runs` mutated inputs (argv[1],
// else `default_runs`) from a fixed seed (argv[2], else 1).
inline int fuzz_main(int argc, char** argv, const std::vector<std::string>& corpus, std::size_t default_runs,
                     const std::function<bool(const std::string&)>& check) {
  const std::size_t runs = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : default_runs;
  Mutator mutator(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1);
  for (std::size_t i = 0; i < corpus.size() + runs; ++i) {
    const std::string input = i < corpus.size() ? corpus[i] : mutator.next(corpus);
    if (check(input)) continue;
    std::fprintf(stderr, "fuzz input %zu failed its check (%zu bytes):\n", i, input.size());
    for (unsigned char c : input) std::fprintf(stderr, c >= 0x20 && c < 0x7f && c != '\\' ? "%c" : "\\x%02x", c);
    std::fprintf(stderr, "\n");
    std::abort();
  }
  std::printf("%zu inputs passed\n", corpus.size() + runs);
  return 0;
}

}  // namespace morv::testing
