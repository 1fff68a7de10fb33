/*
 * Sends each line to the live captures and then, if the settings allow, to stderr through spdlog.
 * One LogState holds the logger, the captures and the print settings; Write, the setters and the
 * constructor and destructor of LogCapture take its mutex. Captures are registered by address for
 * as long as they live, while Contains and Count read their lines without the lock.
 */
#include "engine/log/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// Lines may come from any thread; one lock keeps the capture lists and the print settings whole.
struct LogState {
    LogState() : logger(spdlog::stderr_color_mt("tallowmere")) { logger->set_pattern("[%l] %v"); }
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::vector<LogCapture*> captures;
    LogLevel printLevel = LogLevel::Info;
    bool printing = true;
};

// Built on first use, so logging works even during static initialisation; the language runs the
// constructor once even when several threads arrive together.
LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::err;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    for (LogCapture* capture : state.captures) capture->m_lines.push_back({level, std::string(message)});
    // The comparison relies on LogLevel rising from Info to Error. Passing the message as an
    // argument to "{}" keeps braces inside it from being read as a format.
    if (state.printing && level >= state.printLevel) state.logger->log(ToSpd(level), "{}", message);
}

void Log::SetPrintLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.printLevel = level;
}

void Log::SetPrinting(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.printing = enabled;
}

LogCapture::LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    auto& captures = state.captures;
    // Without this, the next Write would push into a destroyed capture.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const LogLine& line) {
        return line.level == level && line.message.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& line) { return line.level == level; }));
}

}  // namespace engine
