#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Trace.h"

namespace hl::test {

// Opens the trace into memory for the life of the object and closes it again at the end. The
// readers return what has been written so far and leave the trace open, so a test may act, read,
// act again and read again. The trace's clock is left alone: a running engine sets it each frame.
class TraceCapture {
public:
    TraceCapture() {
        stream_ = open_memstream(&data_, &size_);
        if (stream_ == nullptr) {
            ADD_FAILURE() << "no memory stream for the trace";
            return;
        }
        Trace::Open(stream_);
    }
    ~TraceCapture() {
        (void)Trace::Close();
        if (stream_ != nullptr) std::fclose(stream_);
        std::free(data_);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Every line so far, as written.
    [[nodiscard]] std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        if (stream_ == nullptr) return lines;
        Trace::Flush();
        std::fflush(stream_);
        std::istringstream in(std::string(data_ != nullptr ? data_ : "", size_));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Every event so far, parsed; only those of kind `ev` when one is named.
    [[nodiscard]] std::vector<nlohmann::json> Events(std::string_view ev = {}) {
        std::vector<nlohmann::json> events;
        for (const std::string& line : Lines()) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (ev.empty() || e["ev"] == ev) events.push_back(std::move(e));
        }
        return events;
    }
    // The text of every "log" event so far.
    [[nodiscard]] std::vector<std::string> LogTexts() {
        std::vector<std::string> texts;
        for (const nlohmann::json& e : Events("log")) texts.push_back(e.value("text", ""));
        return texts;
    }

private:
    std::FILE* stream_ = nullptr;
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace hl::test
