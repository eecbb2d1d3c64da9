/*
 * Each line goes to the sink before it is moved into the kept list, because the move gives its
 * text away.
 */
#include "platform/log.h"

namespace platform {

void Log::Info(std::string text) {
  LogLine line{LogLevel::Info, std::move(text)};
  if (sink) sink(line);
  if (_keep) _lines.push_back(std::move(line));
}

void Log::Warning(std::string text) {
  LogLine line{LogLevel::Warning, std::move(text)};
  if (sink) sink(line);
  if (_keep) _lines.push_back(std::move(line));
}

}  // namespace platform
