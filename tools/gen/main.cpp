// Draws every stored picture of the program, as the code in this folder
// describes it, and writes them under the given folder (normally assets/).
// Without --check it writes; with --check it only compares, and also fails
// when a file the program embeds is drawn by no generator.

#include "embedded/asset.h"
#include "embedded/glyph_atlas.h"
#include "tools/gen/registry.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

namespace gen {
// One list, created on first use, so it exists whenever it is first reached, even from another
// file's static initialiser.
std::vector<std::pair<std::string, Generator>>& registry()
{
    static std::vector<std::pair<std::string, Generator>> generators;
    return generators;
}
}

int main(int argc, char** argv)
{
    bool check = false;
    std::filesystem::path out;
    // Any argument other than --check is taken as the folder; if several are given, the last wins.
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--check")
            check = true;
        else
            out = arg;
    }
    // Exit code 2 marks a usage error, apart from the 1 that failures give.
    if (out.empty()) {
        std::fprintf(stderr, "usage: lumetra-gen [--check] <assets-folder>\n");
        return 2;
    }
    auto& generators = gen::registry();
    // Sorting by name makes the order of generation and of the messages independent of the order
    // in which the generators were registered.
    std::sort(generators.begin(), generators.end(), [](auto& a, auto& b) { return a.first < b.first; });
    int failures = 0;
    // Filled in both modes but read only by the --check pass below.
    std::set<std::string_view> drawn;
    for (auto& [name, generate] : generators) {
        for (const gen::OutputFile& file : generate()) {
            drawn.insert(file.path);
            std::filesystem::path path = out / file.path;
            if (check) {
                std::ifstream in(path, std::ios::binary);
                // Reads the whole stored file into memory for a byte-for-byte comparison.
                std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                // A file that could not be opened reads as empty with a failed stream; an existing
                // but empty file also ends here, since reading to its end clears good().
                if (!in.good() && stored.empty()) {
                    std::fprintf(stderr, "%s: missing (drawn by %s)\n", path.c_str(), name.c_str());
                    ++failures;
                } else if (stored != file.bytes) {
                    // If the stored file is a shorter prefix of the drawn bytes, the first
                    // difference is its length: 10 matching bytes of a 12-byte drawing report byte
                    // 10.
                    auto mismatch = std::mismatch(stored.begin(), stored.end(), file.bytes.begin(), file.bytes.end());
                    std::fprintf(stderr, "%s: differs from what %s draws, first at byte %td\n", path.c_str(), name.c_str(), mismatch.first - stored.begin());
                    ++failures;
                }
                // In check mode nothing is ever written.
                continue;
            }
            std::filesystem::create_directories(path.parent_path());
            std::ofstream o(path, std::ios::binary | std::ios::trunc);
            o.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
            // Catches a file that could not be opened as well as a failed write.
            if (!o) {
                std::fprintf(stderr, "%s: cannot write\n", path.c_str());
                ++failures;
            }
        }
    }
    if (check) {
        std::vector<std::string_view> embedded;
        for (const asset::Name& file : asset::all)
            embedded.push_back(file.path);
        for (const glyph_atlas::Name& file : glyph_atlas::all)
            embedded.push_back(file.path);
        // The reverse check: every file the program embeds must have come from some generator in
        // this run.
        for (std::string_view path : embedded) {
            if (!drawn.contains(path)) {
                std::fprintf(stderr, "%.*s: embedded in the program but drawn by no generator\n", static_cast<int>(path.size()), path.data());
                ++failures;
            }
        }
    }
    // Any failure, from either mode, gives exit code 1.
    return failures == 0 ? 0 : 1;
}
