/*
 * Builds the text of a recording while the run goes on. Input and screen changes arrive without a
 * time and wait in pending_ until StampInput writes them with the frame's time. Each frame runs
 * FrameStarts, StampInput and FrameEnded in that order, and their lines follow one another in
 * body_. FrameEnded also decides when a check is due and when the recording is full, after which
 * nothing more is added to the body. Text joins the header, the body and the closing line.
 */
#include "app/run/ReplayRecorder.h"

#include <charconv>
#include <cstdio>

#include "app/run/ReplayFile.h"
#include "platform/input/Key.h"
#include "platform/math/FloatChars.h"
#include "shell/flow/DailyDate.h"

namespace app {

namespace {

constexpr std::size_t kInitialBytes = std::size_t{1} << 20;  // some minutes of a window's frames

bool IsMousePlacing(const hl::FedInput& input) noexcept {
    return input.id == hl::Input::kMouse &&
           (input.kind == hl::FedInput::Kind::Down || input.kind == hl::FedInput::Kind::Move);
}

}  // namespace

ReplayRecorder::ReplayRecorder(const Start& start) : nextCheck_(kCheckInterval) {
    header_ = std::string(kRecordingMagic) + " " + std::to_string(kRecordingFormat) + "\n";
    header_ += "# recorded by: " + start.recordedBy + "\n";
    header_ += "# seed: " + std::to_string(start.seed) + "\n";
    header_ += "# screen: " + std::to_string(start.screenWidth) + "x" + std::to_string(start.screenHeight) + "\n";
    header_ += "# refresh: " + std::to_string(start.refreshHz) + "\n";
    header_ += "# scene: " + std::to_string(start.scene) + "\n";
    header_ += std::string("# development: ") + (start.development ? "1" : "0") + "\n";
    // This value and the preferences must each be a single line: ParseRecordingHeader reads line
    // by line, and a break inside the JSON would cut it short.
    header_ += "# remote config: " + start.remoteConfig + "\n";
    header_ += "# preferences: " + start.preferences + "\n";
    for (const std::string& tune : start.tunes) header_ += "# tune: " + tune + "\n";
    header_ += std::string("# attract: ") + (start.attract ? "1" : "0") + "\n";
    header_ += "# date: " + DailyDate::Text(start.dailyDay) + "\n";
    // A note for people: ParseRecordingHeader has no key "replay" and passes over it.
    header_ += "# replay: highline --headless --script THIS_FILE --trace -\n";
    // Frames append in place: nothing is allocated frame by frame but the rare doubling.
    body_.reserve(kInitialBytes);
    pending_.reserve(64);
}

void ReplayRecorder::Observe(const hl::FedInput& input) {
    if (!full_) pending_.push_back({input, false});
}

void ReplayRecorder::ScreenChanged(int width, int height) {
    // Shares the queue with the input so that a resize keeps its place among the events. The Hover
    // kind is just a filler, as StampInput tests the screen flag before it looks at the kind.
    if (!full_) pending_.push_back({{hl::FedInput::Kind::Hover, 0, hl::Vec2(static_cast<float>(width), static_cast<float>(height))}, true});
}

void ReplayRecorder::Number(double value) {
    char text[32];
    const auto end = hl::FloatChars::Write(text, text + sizeof text, value).ptr;
    body_.append(text, static_cast<std::size_t>(end - text));
}

void ReplayRecorder::Point(hl::Vec2 p) {
    Number(p.x);
    body_ += ' ';
    Number(p.y);
}

void ReplayRecorder::Begin(double time, std::string_view action) {
    Number(time);
    body_ += ' ';
    body_.append(action);
}

void ReplayRecorder::FrameStarts(double runTime, float step) {
    // lastStep_ starts at -1, so the first frame writes its dt line; while the step stays the same
    // no further one is added.
    if (full_ || step == lastStep_) return;
    lastStep_ = step;
    Begin(runTime, "dt ");
    Number(step);
    body_ += '\n';
}

void ReplayRecorder::StampInput(double runTime) {
    using Kind = hl::FedInput::Kind;
    // Events queued between the last stamp and the moment the recording filled up are dropped
    // here.
    if (full_) {
        pending_.clear();
        return;
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        const hl::FedInput& in = p.input;
        if (p.screen) {
            Begin(runTime, "screen ");
            Number(static_cast<int>(in.position.x));
            body_ += ' ';
            Number(static_cast<int>(in.position.y));
            body_ += '\n';
            continue;
        }
        switch (in.kind) {
            case Kind::Hover: {
                // A press or move of the mouse puts it there itself: the hover just before says nothing.
                const Pending* next = i + 1 < pending_.size() ? &pending_[i + 1] : nullptr;
                // A hover at (5, 7) followed directly by a mouse press at (5, 7) leaves just the
                // press line. With a different position, or a screen change in between, the hover
                // is written.
                if (next != nullptr && !next->screen && IsMousePlacing(next->input) && next->input.position == in.position) continue;
                Begin(runTime, "hover ");
                Point(in.position);
                break;
            }
            case Kind::Down:
            case Kind::Move:
                Begin(runTime, in.kind == Kind::Down ? "press " : "move ");
                Point(in.position);
                break;
            case Kind::Up: Begin(runTime, "release"); break;
            case Kind::KeyDown:
                Begin(runTime, "key ");
                body_.append(hl::KeyName(in.id));
                break;
            case Kind::KeyUp:
                Begin(runTime, "keyup ");
                body_.append(hl::KeyName(in.id));
                break;
            case Kind::Focus: Begin(runTime, in.id != 0 ? "focus gained" : "focus lost"); break;
            case Kind::Stick:
                Begin(runTime, "stick ");
                Point(in.position);
                break;
        }
        // Fingers carry their id; the mouse none.
        if ((in.kind == Kind::Down || in.kind == Kind::Move || in.kind == Kind::Up) && in.id >= 0) {
            body_ += ' ';
            Number(in.id);
        }
        body_ += '\n';
    }
    pending_.clear();
}

void ReplayRecorder::FrameEnded(long long frames, double runTime, double gameTime, std::uint64_t digest) {
    if (full_) return;
    frames_ = frames;
    // The small tolerance lets a sum of steps that rounds to just under the mark count as reaching
    // it. One check is written however many marks the frame passed: with the mark at 1 and a run
    // time of 2.5, the loop below moves it on to 3.
    if (runTime + 1e-9 >= nextCheck_) {
        body_.append("# check ");
        Number(static_cast<double>(frames));
        body_ += ' ';
        Number(gameTime);
        body_ += ' ';
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
        body_.append(hex, 16);
        body_ += '\n';
        while (nextCheck_ <= runTime + 1e-9) nextCheck_ += kCheckInterval;
    }
    // Measured once a frame, after the frame's lines are in, so the body ends on a whole frame and
    // frames_ keeps the number of the last one recorded.
    if (header_.size() + body_.size() > kMaxBytes) full_ = true;
}

std::string ReplayRecorder::Text() const {
    // Works on a copy, so the text can be taken in the middle of a run and recording goes on
    // without a stray end line in the body.
    std::string text = header_;
    text += body_;
    if (full_) text += "# the recording grew too long and stopped here\n";
    text += "# end: " + std::to_string(frames_) + " frames\n";
    return text;
}

}  // namespace app
