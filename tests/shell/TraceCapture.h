#pragma once

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Trace.h"

namespace shelltest {

// Captures the trace in memory for one test; Events() closes it and returns the parsed lines.
class TraceCapture {
public:
    TraceCapture() {
        stream_ = open_memstream(&data_, &size_);
        hl::Trace::Open(stream_);
    }
    ~TraceCapture() {
        Close();
        std::free(data_);
    }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Every line so far; the trace stays closed afterwards.
    std::vector<nlohmann::json> Events() {
        Close();
        std::vector<nlohmann::json> events;
        std::istringstream in(std::string(data_ != nullptr ? data_ : "", size_));
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
        return events;
    }
    // The lines of one event kind.
    std::vector<nlohmann::json> Events(std::string_view ev) {
        std::vector<nlohmann::json> out;
        for (auto& e : Events()) {
            if (e["ev"] == ev) out.push_back(e);
        }
        return out;
    }

private:
    void Close() {
        if (stream_ == nullptr) return;
        hl::Trace::Close();
        std::fclose(stream_);
        stream_ = nullptr;
    }
    std::FILE* stream_ = nullptr;
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace shelltest
