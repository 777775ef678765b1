#pragma once

#include "commands/commands.h"

#include <QCommandLineParser>

#include <optional>

namespace qorvin::cli {

// The positional arguments a subcommand takes: at least `min`, at most `max`.
struct PositionalCount {
    qsizetype min = 0;
    qsizetype max = 0;
};

// Parses a subcommand's arguments with `parser`, whose options and positional arguments the
// caller has declared. Returns the exit status to stop with: kSuccess after printing the
// command's help (--help), kUsageError after printing the problem and the usage. Returns nothing
// when the command should go on; the values are then in `parser`.
std::optional<int> parseCommandLine(const Command &command, QCommandLineParser &parser,
                                    const QStringList &arguments, PositionalCount positional);

} // namespace qorvin::cli
