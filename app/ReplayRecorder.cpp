/*
 * Builds a recording as text in memory. Observe and ScreenChanged queue events without a time,
 * StampInput writes the queue out under the run time it is given, and FrameStarts and FrameEnded
 * add step changes and periodic digests. Once full_ is set the body no longer grows, and Text
 * joins header, body and closing lines.
 */
#include "app/ReplayRecorder.h"

#include "app/ReplayFile.h"
#include "platform/input/Key.h"

namespace app {

namespace {

std::string Point(hl::Vec2 p) { return NumberText(p.x) + " " + NumberText(p.y); }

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
    header_ += "# remote config: " + start.remoteConfig + "\n";
    header_ += "# preferences: " + start.preferences + "\n";
    for (const std::string& tune : start.tunes) header_ += "# tune: " + tune + "\n";
    header_ += std::string("# attract: ") + (start.attract ? "1" : "0") + "\n";
    header_ += "# replay: highline --headless --script THIS_FILE --trace -\n";
    pending_.reserve(64);
}

void ReplayRecorder::Observe(const hl::FedInput& input) {
    if (!full_) pending_.push_back({input, false});
}

void ReplayRecorder::ScreenChanged(int width, int height) {
    // A screen change borrows the input record: the size travels as the position, and the flag
    // true tells StampInput not to read it as a hover. Sharing one queue keeps its order among the
    // inputs.
    if (!full_) pending_.push_back({{hl::FedInput::Kind::Hover, 0, hl::Vec2(static_cast<float>(width), static_cast<float>(height))}, true});
}

void ReplayRecorder::Line(double time, const std::string& rest) {
    body_ += NumberText(time);
    body_ += ' ';
    body_ += rest;
    body_ += '\n';
}

void ReplayRecorder::FrameStarts(double runTime, float step) {
    // The exact comparison is deliberate in effect: of the steps 0.02, 0.02 and 0.03, the second
    // writes no line, but even the smallest change does.
    if (full_ || step == lastStep_) return;
    lastStep_ = step;
    Line(runTime, "dt " + NumberText(step));
}

void ReplayRecorder::StampInput(double runTime) {
    using Kind = hl::FedInput::Kind;
    if (full_) {
        // Events queued before the recording filled up may still be waiting here, so they are
        // dropped.
        pending_.clear();
        return;
    }
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        const Pending& p = pending_[i];
        const hl::FedInput& in = p.input;
        if (p.screen) {
            // The size went through float, which holds whole numbers exactly up to 16777216, so
            // the cast back loses nothing for real screens.
            Line(runTime, "screen " + std::to_string(static_cast<int>(in.position.x)) + " " +
                              std::to_string(static_cast<int>(in.position.y)));
            continue;
        }
        // A negative id, as the mouse has, is left out: its release reads "release", that of
        // finger 0 "release 0".
        const std::string id = in.id >= 0 ? " " + std::to_string(in.id) : std::string();
        switch (in.kind) {
            case Kind::Hover: {
                // A press or move of the mouse puts it there itself: the hover just before says nothing.
                const Pending* next = i + 1 < pending_.size() ? &pending_[i + 1] : nullptr;
                // DesktopInput::Handle feeds the mouse position just before a press or a drag, and
                // Session::Deliver does so again on replay, so writing the hover too would double
                // it. A hover at another position, or last in the queue, is kept.
                if (next != nullptr && !next->screen && IsMousePlacing(next->input) && next->input.position == in.position) break;
                Line(runTime, "hover " + Point(in.position));
                break;
            }
            case Kind::Down: Line(runTime, "press " + Point(in.position) + id); break;
            case Kind::Move: Line(runTime, "move " + Point(in.position) + id); break;
            case Kind::Up: Line(runTime, "release" + id); break;
            case Kind::KeyDown: Line(runTime, "key " + std::string(hl::KeyName(in.id))); break;
            case Kind::KeyUp: Line(runTime, "keyup " + std::string(hl::KeyName(in.id))); break;
            case Kind::Focus: Line(runTime, in.id != 0 ? "focus gained" : "focus lost"); break;
            case Kind::Stick: Line(runTime, "stick " + Point(in.position)); break;
        }
    }
    pending_.clear();
}

void ReplayRecorder::FrameEnded(long long frames, double runTime, double gameTime, std::uint64_t digest) {
    if (full_) return;
    frames_ = frames;
    // The tolerance absorbs rounding in the summed run time. A long frame that passes several
    // check times writes one check, and the loop then moves nextCheck_ beyond the present.
    if (runTime + 1e-9 >= nextCheck_) {
        body_ += "# check " + std::to_string(frames) + " " + NumberText(gameTime) + " " + DigestText(digest) + "\n";
        while (nextCheck_ <= runTime + 1e-9) nextCheck_ += kCheckInterval;
    }
    // Tested only after a frame is complete, so the text may pass kMaxBytes by that frame's lines
    // but never stops halfway through one.
    if (header_.size() + body_.size() > kMaxBytes) full_ = true;
}

// Works on a copy and changes nothing, so it can be called while recording goes on. The frame
// count stops at the frame that filled the recording.
std::string ReplayRecorder::Text() const {
    std::string text = header_;
    text += body_;
    if (full_) text += "# the recording grew too long and stopped here\n";
    text += "# end: " + std::to_string(frames_) + " frames\n";
    return text;
}

}  // namespace app
