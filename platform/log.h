#pragma once
// The debug log: information and warning lines, kept in memory (the harness reads them) and
// optionally echoed to a sink (the application prints warnings to stderr).

#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void Info(std::string text);
  void Warning(std::string text);
  const std::vector<LogLine>& Lines() const { return _lines; }
  void Clear() { _lines.clear(); }
  // Lines are kept in memory only while `keep` is true (tests); the sink always sees them.
  void SetKeep(bool keep) { _keep = keep; }
  std::function<void(const LogLine&)> sink;

 private:
  std::vector<LogLine> _lines;
  bool _keep = true;
};

}  // namespace platform
