/*
 * Maps a command line to one of a fixed table of commands and turns the outcome into an exit code.
 * The first argument picks the table entry, whose function gets the remaining arguments and the
 * output stream. The functions here parse their arguments with CommandLine, hand the work to
 * another component and report failure by throwing. ToolCommand::Run catches what they throw and
 * prints it to the error stream. The usage text is generated from the same table, so an added
 * entry is both dispatched and listed.
 */
#include "tools/hazardmap-data/ToolCommand.h"

#include <exception>

#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "tools/hazardmap-data/CommandLine.h"
#include "tools/hazardmap-data/DatabaseReport.h"
#include "tools/hazardmap-data/InstallCommand.h"
#include "tools/hazardmap-data/ModelQuery.h"
#include "tools/hazardmap-data/PackageBuilder.h"
#include "tools/hazardmap-data/ServeCommand.h"
#include "tools/hazardmap-data/SyntheticDatabase.h"

namespace QUVO_Base::DataTool {

namespace {

int Build(const std::vector<std::string>& args, std::ostream& out) {
    const CommandLine line(args, 2, {"report"}, {"skip-invalid", "strict"});
    PackageBuilder::Options options;
    options.skipInvalid = line.Has("skip-invalid");
    options.strict = line.Has("strict");
    options.reportPath = line.Option("report").value_or("");
    // ProjectFile::Load is evaluated before the call, so an exception from it ends the command
    // before any building begins.
    const auto result = PackageBuilder::Build(ProjectFile::Load(line.Positional(0)), line.Positional(1), options);
    for (const auto& skipped : result.skipped) {
        out << "skipped " << skipped << "\n";
    }
    out << result.report.Summary();
    out << "wrote " << result.zipPath.string() << " and its .sha256\n";
    return 0;
}

int Inspect(const std::vector<std::string>& args, std::ostream& out) {
    const CommandLine line(args, 1, {});
    DatabaseReport::Inspect(line.Positional(0), out);
    return 0;
}

int Synth(const std::vector<std::string>& args, std::ostream& out) {
    const CommandLine line(args, 1, {"polygons", "density", "seed"});
    SyntheticDatabase::Options options;
    // The polygon count is asked for without a fallback, while density and seed hand in the
    // defaults of Options.
    options.polygons = line.Integer("polygons");
    options.density = line.Double("density", options.density);
    // The seed passes through a signed type: a negative value wraps modulo 2^64, so -1 would
    // become 18446744073709551615.
    options.seed = static_cast<std::uint64_t>(line.Integer("seed", static_cast<long long>(options.seed)));
    SyntheticDatabase::Write(line.Positional(0), options);
    out << "wrote " << line.Positional(0) << "\n";
    return 0;
}

// The comparison is exact and case-sensitive: "flood" gives FloodDepthArea, "Flood" throws, which
// ToolCommand::Run reports with the usage line and exit code 2.
HazardLayerType ParseType(const std::string& name) {
    const std::pair<const char*, HazardLayerType> types[] = {{"none", HazardLayerType::None},
                                                             {"icon", HazardLayerType::Icon},
                                                             {"area", HazardLayerType::Area},
                                                             {"flood", HazardLayerType::FloodDepthArea}};
    for (const auto& [text, type] : types) {
        if (name == text) {
            return type;
        }
    }
    throw platform::ArgumentException("--type is none, icon, area or flood: \"" + name + "\"");
}

int Query(const std::vector<std::string>& args, std::ostream& out) {
    const CommandLine line(args, 1, {"layer", "area", "zoom", "type", "lang"}, {"summary"});
    ModelQuery::Request request;
    request.dbRoot = line.Positional(0);
    const long long layerId = line.Integer("layer");
    // The range is checked before the cast below, which would otherwise narrow 4294967297 to 1 and
    // query a different layer.
    if (layerId < INT32_MIN || layerId > INT32_MAX) {
        throw platform::ArgumentException("--layer is not a 32-bit id");
    }
    request.layerId = static_cast<int>(layerId);
    const auto area = CommandLine::ParseNumbers(line.RequireOption("area"), 4);
    // The numbers go to the rectangle in the order X, Y, W, H of the usage text.
    request.area = platform::Rect(static_cast<float>(area[0]), static_cast<float>(area[1]), static_cast<float>(area[2]),
                                  static_cast<float>(area[3]));
    request.zoom = static_cast<float>(line.Double("zoom"));
    request.type = ParseType(line.Option("type").value_or("none"));
    request.summary = line.Has("summary");
    const auto language = platform::ParseSystemLanguage(line.Option("lang").value_or("English"));
    // A name that is not recognised is an error; English stands in only when the option is left
    // out.
    if (!language) {
        throw platform::ArgumentException("--lang is not a language name");
    }
    request.language = *language;
    // The build's log lines go into the printed object, not onto the console.
    platform::EngineLog::SetConsoleEnabled(false);
    out << ModelQuery::Run(request).dump(2) << "\n";
    return 0;
}

// Returns the exit code for bad usage, so that a caller can print the text and leave in one
// statement.
int Usage(std::ostream& out) {
    out << "usage: hazardmap-data COMMAND ...\n";
    for (const auto& command : ToolCommand::All()) {
        out << "  " << command.name << " " << command.usage << "\n";
    }
    return 2;
}

}  // namespace

// One line per command.
const std::vector<ToolCommand>& ToolCommand::All() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The order here is the order in the usage text.
    static const std::vector<ToolCommand> commands = {
        {"build", "PROJECT.json OUT_DIR [--skip-invalid] [--strict] [--report FILE.json]", Build},
        {"inspect", "DB", Inspect},
        {"install", InstallCommand::usage,
         [](const auto& args, auto& out) { return InstallCommand::Run(args, out); }},
        {"synth", "OUT.db --polygons N [--density PER_KM2] [--seed S]", Synth},
        {"query", "DB_ROOT --layer ID --area X,Y,W,H --zoom Z [--type none|icon|area|flood] [--lang NAME] [--summary]",
         Query},
        {"serve", ServeCommand::usage, [](const auto& args, auto& out) { return ServeCommand::Run(args, out); }},
    };
    return commands;
}

int ToolCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return Usage(err);
    }
    for (const auto& command : All()) {
        if (command.name != args.front()) {
            continue;
        }
        // Handlers are tried in order, so the one for ArgumentException has to stand before the
        // general one. It alone repeats the command's usage, because there the command line itself
        // was wrong.
        try {
            // The command's own name is dropped, so Positional(0) in a command is the word after
            // it: "inspect a.db" arrives as just "a.db".
            return command.run(std::vector<std::string>(args.begin() + 1, args.end()), out);
        } catch (const platform::ArgumentException& error) {
            err << "hazardmap-data " << command.name << ": " << error.what() << "\nusage: hazardmap-data "
                << command.name << " " << command.usage << "\n";
            return 2;
        } catch (const std::exception& error) {
            err << "hazardmap-data " << command.name << ": " << error.what() << "\n";
            return 1;
        }
    }
    // Reached only when no name matched, as a command that was found returns from inside the loop.
    err << "unknown command \"" << args.front() << "\"\n";
    return Usage(err);
}

}  // namespace QUVO_Base::DataTool
