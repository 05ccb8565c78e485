// Reads the build's manifest, manifest.tsv (written by write_manifest in
// cmake/Programs.cmake): its programs and their golden cases, each field taken
// by the name that the manifest's "#<kind>" line gives it, and the causes of
// a flush that a .flush file may carry. An empty field is none; a list is
// separated by semicolons.
#ifndef TOOLS_MANIFEST_HPP
#define TOOLS_MANIFEST_HPP

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

struct Program {
    std::string name;
    std::string output;  // stream, printf or none
    std::string executable;
    std::string input;  // the sample's input, typed at the prompts; empty: none
    std::string folder;               // from the source root
    std::vector<std::string> sources;  // from the source root: main.cpp, then its headers
};

struct GoldenCase {
    std::string program;
    std::string name;
    std::string in;  // each file empty where the case has none
    std::string flush;
    std::string out;
    std::string err;        // an empty file where the case writes nothing there
    int status = 0;         // its exit status
    std::string addressSpace;  // bytes; empty where the case runs without limit
};

// A cause of a flush, as tests/flush/causes.tsv gives it.
struct FlushCause {
    std::string cause;
    bool inFiles = false;  // whether a .flush file may carry it
    std::string label;
    std::string sentence;
    std::string labelPl;
    std::string sentencePl;
};

struct Manifest {
    std::vector<Program> programs;
    std::vector<GoldenCase> cases;
    std::vector<std::string> flushCauses;  // the causes a .flush file may carry
    std::vector<FlushCause> causes;        // every cause, in the table's order
    std::vector<std::string> warnings;     // the options every program is built with
};

namespace manifest_detail {

inline std::vector<std::string> split(const std::string& line, char separator = '\t') {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; std::getline(stream, field, separator);) {
        fields.push_back(field);
    }
    if (!line.empty() && line.back() == separator) {
        fields.emplace_back();
    }
    return fields;
}

}  // namespace manifest_detail

// The whole manifest; throws std::runtime_error, saying why, when the file
// cannot be read, a record's kind has no "#<kind>" line before it, a field the
// reader needs is not named there, or the manifest names no program.
inline Manifest readManifest(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot read the manifest " + path);
    }
    std::map<std::string, std::map<std::string, std::size_t>> columns;  // kind -> field -> index
    Manifest manifest;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        std::vector<std::string> fields = manifest_detail::split(line);
        if (fields.empty()) {
            continue;
        }
        if (fields[0].size() > 1 && fields[0][0] == '#') {
            auto& named = columns[fields[0].substr(1)];
            for (std::size_t i = 1; i < fields.size(); ++i) {
                named[fields[i]] = i;
            }
            continue;
        }
        const auto kind = columns.find(fields[0]);
        if (kind == columns.end()) {
            continue;  // a kind this reader does not need
        }
        auto field = [&](const std::string& name) {
            const auto at = kind->second.find(name);
            if (at == kind->second.end() || at->second >= fields.size()) {
                throw std::runtime_error(path + ":" + std::to_string(number) + ": no field " +
                                         name + " in a " + fields[0] + " record");
            }
            return fields[at->second];
        };
        if (fields[0] == "program") {
            manifest.programs.push_back(Program{field("name"), field("output"),
                                                field("executable"), field("input"),
                                                field("folder"),
                                                manifest_detail::split(field("sources"), ';')});
        } else if (fields[0] == "case") {
            GoldenCase golden{field("program"), field("name"), field("in"), field("flush"),
                              field("out"), field("err"), 0, field("address_space")};
            golden.status = std::stoi(field("status"));
            manifest.cases.push_back(golden);
        } else if (fields[0] == "flush_cause") {
            const bool inFiles = field("in_files") == "yes";
            if (inFiles) {
                manifest.flushCauses.push_back(field("cause"));
            }
            manifest.causes.push_back(FlushCause{field("cause"), inFiles, field("label"),
                                                 field("sentence"), field("label_pl"),
                                                 field("sentence_pl")});
        } else if (fields[0] == "build") {
            manifest.warnings = manifest_detail::split(field("warnings"), ';');
        }
    }
    if (file.bad()) {
        throw std::runtime_error("cannot read the manifest " + path);
    }
    if (manifest.programs.empty()) {
        throw std::runtime_error("the manifest " + path + " names no program");
    }
    return manifest;
}

#endif  // TOOLS_MANIFEST_HPP
