/*
 * Plays the state machines of a controller, layer by layer, and writes the blended result to the
 * bones of a skeleton. Setting a controller flattens it into index tables held in Impl, and
 * binding ties those to bones at the next evaluation. One evaluation then steps time and
 * transitions, samples and blends the poses, writes the bones, lets components steer the limbs,
 * and last sends clip events. The parameter, playback and limb-goal setters change state in Impl
 * that this evaluation reads. Callbacks can replace Impl midway, so the evaluation holds its own
 * reference and checks after them whether to go on.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/TwoBoneIK.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"

namespace hl {

namespace {

// Clips shorter than this play as a still pose: looping them would fire their events without end.
constexpr double kShortestLoop = 1e-4;

// Positions, rotations and scales share one vector type, so a pose is a flat array with one entry
// per channel. A rotation is stored as x, y, z, w.
Vec4 ToVec4(const Vec3& v) noexcept { return Vec4(v, 0.0f); }
Vec4 ToVec4(const Quat& q) noexcept { return Vec4(q.x, q.y, q.z, q.w); }
// The quaternion constructor takes w first, so the stored order is turned round here; it must stay
// the inverse of ToVec4.
Quat ToQuat(const Vec4& v) noexcept { return Quat(v.w, v.x, v.y, v.z); }

// The sign test covers the -1 that stands for "no state", such as a layer without a usable default
// state.
bool ValidState(int state, std::size_t count) noexcept { return state >= 0 && static_cast<std::size_t>(state) < count; }

// Normalized linear blend. A quaternion and its negation are the same rotation, so b is flipped
// when the two point apart, which takes the shorter way. With a = (0,0,0,1) and b = (0,0,0,-1) the
// flip gives a back; without it, a weight of 0.5 would give a zero vector that can't be
// normalized.
Vec4 BlendRotation(const Vec4& a, Vec4 b, float w) noexcept {
    if (glm::dot(a, b) < 0.0f) b = -b;
    const Vec4 r = a + (b - a) * w;
    const float length = glm::length(r);
    // Falls back to the first input when the sum is too short to divide by.
    return length > 1e-12f ? r / length : a;
}

// The end weights return an input untouched, so a full or zero weight adds no rounding. Between
// them positions and scales blend linearly: 2 to 6 at weight 0.25 gives 3.
Vec4 Blend(BoneProperty property, const Vec4& a, const Vec4& b, float w) noexcept {
    if (w >= 1.0f) return b;
    if (w <= 0.0f) return a;
    return property == BoneProperty::Rotation ? BlendRotation(a, b, w) : a + (b - a) * w;
}

}  // namespace

// --- private state ---------------------------------------------------------------------------------

struct Animator::Impl {
    // One bone property that some clip of the controller animates.
    struct Channel {
        // Path and property together identify a channel, so a bone that is both moved and turned
        // has two channels.
        std::string path;
        BoneProperty property = BoneProperty::Rotation;
        int bone = -1;  // skeleton index once bound; -1 when the bone is missing
        // What the bone shows when no layer moves it; each evaluation starts its output from this
        // value.
        Vec4 rest{0.0f};
    };
    // A clip shared by several states is bound once. channelOfCurve runs parallel to the clip's
    // curves: entry i is the channel that curve i drives. The clip pointer does not own; the
    // controller keeps the clip alive.
    struct ClipBinding {
        const AnimationClip* clip = nullptr;
        std::vector<int> channelOfCurve;
    };
    // The parameter is held as an index into `values`, so testing a condition needs no search by
    // name.
    struct Condition {
        int parameter = -1;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    // A controller transition with its names resolved to indices. exitTime and offset count passes
    // of a state's clip, while duration is in seconds.
    struct Transition {
        int destination = -1;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        float duration = 0.0f;
        float offset = 0.0f;
        bool toSelf = false;
    };
    // `source` points into the controller, so a state may be used only while that controller is
    // alive.
    struct State {
        const AnimatorState* source = nullptr;
        int clip = -1;        // index into clips, -1 without a clip
        double length = 0.0;  // seconds of one pass; a state without a clip counts passes of 1 s
        bool loop = false;
        // Each state has its own run of cursors, even when two states share a clip. If the first
        // state has 10 curves, its cursors are 0 to 9 and the next state starts at 10.
        int cursorBase = 0;   // first of its curves' key cursors
        std::vector<Transition> transitions;
    };
    // The pose arrays are indexed by channel, not by position in `used`. Bind sizes them, so they
    // are empty until the first evaluation.
    struct Layer {
        const AnimatorLayer* source = nullptr;
        std::vector<State> states;
        std::vector<Transition> anyState;
        int defaultState = -1;
        std::vector<std::uint8_t> uses;  // per channel: on the mask and animated by one of its clips
        std::vector<int> used;           // the channels it uses
        std::vector<Vec4> pose;          // its pose of the last evaluation
        std::vector<Vec4> scratch;       // the destination of a cross-fade while blending
        std::vector<Vec4> snapshot;      // the pose an interrupted cross-fade left
    };
    // One parameter's value. Triggers share `b` with the bools; the parameter's type tells which
    // member counts.
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    // Time runs on past the end of the clip and below zero when playing backward: 5 s into a 2 s
    // clip is 2.5 passes.
    struct Playback {
        int state = -1;
        double time = 0.0;      // seconds into the state, not wrapped; passes = time / length
        double previous = 0.0;  // time before this frame's step
    };
    // The stretch of time one playback covered in a step, kept so that events can be sent after
    // the pose is written. It carries its own state index because the layer may have changed state
    // by then.
    struct Span {
        int state = -1;
        double from = 0.0;
        double to = 0.0;
    };
    // The moving part of a layer. `next` means something only while `fading` is set; when the fade
    // ends it becomes `current`.
    struct LayerRun {
        Playback current;
        Playback next;           // the destination while fading
        bool fading = false;
        bool fromSnapshot = false;  // the fade starts from `snapshot`, not from `current`
        float elapsed = 0.0f;
        float duration = 0.0f;
        float weight = 1.0f;
        bool announce = false;   // the state it starts in is traced at the next evaluation
        // Two are enough, because a step advances at most `current` and `next`, each once.
        std::array<Span, 2> spans{};
        int spanCount = 0;
    };
    // A target for one limb. Position and rotation stay until set again, but the weights are
    // cleared before every IK pass.
    struct Goal {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct Hint {
        Vec3 position{0.0f};
        float weight = 0.0f;
    };
    // Bone indices of one limb. -1 in `end` marks a limb that is not bound, which SolveIK skips.
    struct Limb {
        int upper = -1;
        int lower = -1;
        int end = -1;
        Vec3 bend{0.0f, 0.0f, -1.0f};
    };

    std::vector<Channel> channels;  // the clips' channels first, then the avatar's limbs
    // Where the clips' channels end. Bind cuts the list back to this length before it adds limb
    // channels, so binding again does not pile them up.
    std::size_t clipChannels = 0;
    std::vector<ClipBinding> clips;
    std::vector<Layer> layers;
    std::vector<LayerRun> runs;
    std::vector<Value> values;
    std::vector<int> cursors;
    // The result of the layers blended so far; a layer also reads it as the base for its own pose.
    std::vector<Vec4> output;
    std::array<Goal, kIKGoalCount> goals{};
    std::array<Hint, kIKGoalCount> hints{};
    std::array<Limb, kIKGoalCount> limbs{};
    std::vector<Ref<Component>> walk;  // components hearing OnAnimatorIK
    std::vector<std::string> warned;   // parameter and state names already warned about

    // Finds or adds the channel, so curves of different clips that drive the same property of a
    // bone meet in one entry. The search is linear, which is why it belongs to set-up and not to
    // the frame.
    int ChannelFor(const std::string& path, BoneProperty property) {
        for (std::size_t i = 0; i < channels.size(); ++i) {
            if (channels[i].property == property && channels[i].path == path) return static_cast<int>(i);
        }
        channels.push_back(Channel{path, property, -1, Vec4(0.0f)});
        return static_cast<int>(channels.size()) - 1;
    }

    // Finds or adds the binding of a clip, told apart by pointer. The clip must not be null; the
    // caller tests that first.
    int ClipFor(const AnimationClip* clip) {
        for (std::size_t i = 0; i < clips.size(); ++i) {
            if (clips[i].clip == clip) return static_cast<int>(i);
        }
        ClipBinding binding{clip, {}};
        for (const BoneCurve& c : clip->Curves()) binding.channelOfCurve.push_back(ChannelFor(c.path, c.property));
        clips.push_back(std::move(binding));
        return static_cast<int>(clips.size()) - 1;
    }

    // True the first time a name is warned about.
    bool FirstWarning(std::string_view name) {
        if (std::find(warned.begin(), warned.end(), name) != warned.end()) return false;
        warned.emplace_back(name);
        return true;
    }

    // The value of the parameter when it exists with that kind; otherwise one warning per name.
    Value* Parameter(const AnimatorController& controller, const GameObject& object, std::string_view name,
                     AnimatorParameterType type) {
        // `values` is sized and ordered like the controller's parameter list, so one index serves
        // both.
        const int index = controller.ParameterIndex(name);
        if (index >= 0) {
            const AnimatorParameterType actual = controller.Parameters()[static_cast<std::size_t>(index)].type;
            if (actual == type) return &values[static_cast<std::size_t>(index)];
            if (FirstWarning(name)) {
                Debug::LogWarning("animator on \"" + object.name + "\": \"" + std::string(name) + "\" is a " +
                                  ParameterTypeName(actual) + " parameter of \"" + controller.Name() + "\", not a " + ParameterTypeName(type));
            }
        } else if (FirstWarning(name)) {
            Debug::LogWarning("animator on \"" + object.name + "\": the controller \"" + controller.Name() +
                              "\" has no parameter \"" + std::string(name) + "\"");
        }
        return nullptr;
    }

    // --- evaluation steps ---

    static bool ConditionsHold(const Transition& t, const std::vector<Value>& values) noexcept {
        // Every condition must hold. An empty list holds, which leaves the decision to the exit
        // time alone.
        for (const Condition& c : t.conditions) {
            const Value& v = values[static_cast<std::size_t>(c.parameter)];
            // Greater and Less compare as floats, so an integer parameter is converted first.
            const float number = c.type == AnimatorParameterType::Float ? v.f : static_cast<float>(v.i);
            bool holds = false;
            switch (c.mode) {
                case ConditionMode::If: holds = v.b; break;
                case ConditionMode::IfNot: holds = !v.b; break;
                case ConditionMode::Greater: holds = number > c.threshold; break;
                case ConditionMode::Less: holds = number < c.threshold; break;
                // Equality is tested on the integer, with the threshold cut toward zero.
                case ConditionMode::Equals: holds = v.i == static_cast<int>(c.threshold); break;
                case ConditionMode::NotEqual: holds = v.i != static_cast<int>(c.threshold); break;
            }
            if (!holds) return false;
        }
        return true;
    }

    // Whether the playback has reached the transition's exit time in this frame's step (or before).
    static bool ExitTimeReached(const Transition& t, const State& s, const Playback& p) noexcept {
        if (!t.hasExitTime) return true;
        // A state without length counts passes of one second, which also avoids a division by
        // zero.
        const double length = s.length > 0.0 ? s.length : 1.0;
        const double now = p.time / length;
        const double exit = t.exitTime;
        if (s.loop && exit < 1.0) {
            // Only in the step that passes the exit point of a pass, whichever way it plays.
            const double before = p.previous / length;
            // Shifting by the exit time puts a whole number at each exit point, so a change of
            // floor means one was crossed. With exit 0.75, going from 1.7 to 1.8 passes gives
            // floors 0 and 1, so it is reached; from 1.8 to 1.9 both are 1. A condition that comes
            // true after the exit point therefore waits for the next pass.
            return std::floor(now - exit) != std::floor(before - exit);
        }
        // For a one-shot, or an exit time of one pass or more, the test stays true once the point
        // is behind.
        return now >= exit;
    }

    // The clip time a playback shows: wrapped on a loop, held at the ends otherwise.
    static float ClipTime(const State& s, double time) noexcept {
        if (s.loop) {
            // floor rounds downward, so negative times wrap too: -0.25 s on a 2 s loop gives 1.75
            // s. The length can't be zero here, as SetController marks only clips of at least
            // kShortestLoop as loops.
            const double wrapped = time - std::floor(time / s.length) * s.length;
            // For a tiny negative time the sum can round up to the full length, which is the start
            // of the next pass.
            return static_cast<float>(wrapped < s.length ? wrapped : 0.0);
        }
        return static_cast<float>(std::clamp(time, 0.0, s.length));
    }

    void StartState(Animator& owner, int layer, int state, float duration, float normalizedOffset) noexcept;
    void SamplePlayback(int layer, const Playback& p, std::vector<Vec4>& pose) noexcept;
    void StepLayer(Animator& owner, int layer, double step, float fadeStep) noexcept;
    void SolveIK(Animator& owner) noexcept;
    bool FireEvents(Animator& owner, const State& s, const Span& span);
};

// --- set-up ----------------------------------------------------------------------------------------

Animator::~Animator() { AnimationSystem::Instance().Remove(*this); }

// Replaces the controller and rebuilds everything derived from it, so playback, parameters and
// limb goals start over. A refused controller changes nothing: the one set before keeps playing.
// Null takes the controller away.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) {
        // This has to come first, because the code below uses looked-up parameter indices without
        // checking them.
        const std::string faults = controller->Validate();
        if (!faults.empty()) {
            Debug::LogError("animator on \"" + GetGameObject().name + "\": the controller \"" + controller->Name() +
                            "\" is refused:\n" + faults);
            return;
        }
    }
    controller_ = std::move(controller);
    // Drops this object's reference only. An evaluation in progress holds another and notices the
    // change by comparing pointers.
    impl_.reset();
    bound_ = false;
    if (!controller_) return;

    auto impl = std::make_shared<Impl>();
    const AnimatorController& c = *controller_;
    // Turns the names in a transition into indices once, so that no frame has to look them up.
    auto resolve = [&c](const AnimatorLayer& layer, const AnimatorTransition& t) {
        Impl::Transition out;
        out.destination = layer.StateIndex(t.destination);
        for (const AnimatorCondition& cond : t.conditions) {
            const int p = c.ParameterIndex(cond.parameter);
            out.conditions.push_back(Impl::Condition{p, c.Parameters()[static_cast<std::size_t>(p)].type, cond.mode, cond.threshold});
        }
        out.hasExitTime = t.hasExitTime;
        out.exitTime = t.exitTime;
        // An infinite fade would never reach its end, so a duration that is not finite becomes an
        // immediate switch.
        out.duration = std::isfinite(t.duration) ? t.duration : 0.0f;
        out.offset = t.offset;
        out.toSelf = t.canTransitionToSelf;
        return out;
    };
    int cursorCount = 0;
    for (int li = 0; li < c.LayerCount(); ++li) {
        const AnimatorLayer& source = c.Layer(li);
        Impl::Layer& layer = impl->layers.emplace_back();
        layer.source = &source;
        layer.defaultState = source.DefaultStateIndex();
        for (const AnimatorState& s : source.states) {
            Impl::State& state = layer.states.emplace_back();
            state.source = &s;
            state.cursorBase = cursorCount;
            if (s.clip) {
                state.clip = impl->ClipFor(s.clip.get());
                state.length = s.clip->Length();
                // Below the limit a frame would run through a great many passes: a clip of 0.00005
                // s would do about 333 in a frame of 1/60 s.
                state.loop = s.clip->Loop() && state.length >= kShortestLoop;
                cursorCount += static_cast<int>(s.clip->Curves().size());
            }
            for (const AnimatorTransition& t : s.transitions) state.transitions.push_back(resolve(source, t));
        }
        for (const AnimatorTransition& t : source.anyStateTransitions) layer.anyState.push_back(resolve(source, t));
    }
    // Known only after every layer has been read, since each new clip may add channels. That is
    // why the layers' channel tables are filled in a second loop.
    const std::size_t channelCount = impl->channels.size();
    for (Impl::Layer& layer : impl->layers) {
        layer.uses.assign(channelCount, 0);
        for (const Impl::State& state : layer.states) {
            if (state.clip < 0) continue;
            for (int ch : impl->clips[static_cast<std::size_t>(state.clip)].channelOfCurve) {
                // Without a mask the layer may move every bone its clips animate.
                const bool masked = layer.source->mask && !layer.source->mask->Contains(impl->channels[static_cast<std::size_t>(ch)].path);
                if (!masked) layer.uses[static_cast<std::size_t>(ch)] = 1;
            }
        }
        // Collecting from the flags lists each channel once, in ascending order, however many
        // clips of the layer animate it.
        for (std::size_t ch = 0; ch < channelCount; ++ch) {
            if (layer.uses[ch] != 0) layer.used.push_back(static_cast<int>(ch));
        }
    }
    impl->clipChannels = channelCount;
    impl->runs.resize(impl->layers.size());
    impl->values.resize(c.Parameters().size());
    impl->cursors.assign(static_cast<std::size_t>(cursorCount), 0);
    // Must be in place before ResetRuntime, which works on impl_ and writes into the arrays sized
    // just above.
    impl_ = std::move(impl);
    ResetRuntime();
}

// Takes effect at the next evaluation, which binds again. Playback and parameters carry on.
void Animator::SetAvatar(std::shared_ptr<const Avatar> avatar) {
    avatar_ = std::move(avatar);
    bound_ = false;
}

// Puts parameters, layer weights and playback back to the controller's defaults and drops any
// fade. Limb goals, hints and the list of names already warned about are kept.
void Animator::ResetRuntime() noexcept {
    if (!impl_ || !controller_) return;
    Impl& m = *impl_;
    const auto& parameters = controller_->Parameters();
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        m.values[i] = Impl::Value{parameters[i].defaultFloat, parameters[i].defaultInt, parameters[i].defaultBool};
    }
    for (std::size_t li = 0; li < m.layers.size(); ++li) {
        Impl::LayerRun& run = m.runs[li];
        run = Impl::LayerRun{};
        run.current.state = m.layers[li].defaultState;
        run.weight = Mathf::Clamp01(m.layers[li].source->defaultWeight);
        // The start state is traced only when it is evaluated. Play and StartState clear this
        // flag, so a start state replaced before that leaves no trace entry.
        run.announce = true;
    }
    std::fill(m.cursors.begin(), m.cursors.end(), 0);
}

// Connects the channels to bones and sizes every array that is indexed by channel. Evaluate calls
// it whenever the controller or avatar has changed since the last time.
void Animator::Bind() {
    bound_ = true;
    // A new controller or avatar does not by itself rebuild the skeleton; that is requested
    // through its own flag.
    if (rebuildSkeleton_) skeleton_ = Skeleton(GetTransform());
    rebuildSkeleton_ = false;
    if (!impl_) return;
    Impl& m = *impl_;
    const std::string& objectName = GetGameObject().name;

    // The avatar's limbs: with an IK pass their bones are written every frame, by the clips or with
    // their rest pose, so a goal's solution lasts one frame and never builds up on the last one.
    m.channels.resize(m.clipChannels);
    bool ikPass = false;
    for (const Impl::Layer& layer : m.layers) ikPass = ikPass || layer.source->ikPass;
    for (std::size_t g = 0; g < kIKGoalCount; ++g) {
        m.limbs[g] = Impl::Limb{};
        const LimbBones* limb = avatar_ ? avatar_->FindLimb(static_cast<AvatarIKGoal>(g)) : nullptr;
        if (limb == nullptr) continue;
        Impl::Limb bound{skeleton_.IndexOf(limb->upper), skeleton_.IndexOf(limb->lower), skeleton_.IndexOf(limb->end),
                         limb->bendDirection};
        // A limb needs all three bones. With one missing it stays unbound, and goals set for it do
        // nothing.
        if (bound.upper < 0 || bound.lower < 0 || bound.end < 0) {
            Debug::LogWarning("animator on \"" + objectName + "\": a limb of the avatar names a bone that is missing (" +
                              limb->upper + ", " + limb->lower + ", " + limb->end + ")");
            continue;
        }
        m.limbs[g] = bound;
        if (!ikPass) continue;
        // A bone whose rotation a clip already animates gets that same channel back, so no bone is
        // written from two entries.
        for (const std::string* path : {&limb->upper, &limb->lower, &limb->end}) (void)m.ChannelFor(*path, BoneProperty::Rotation);
    }
    const std::size_t channelCount = m.channels.size();
    for (Impl::Layer& layer : m.layers) {
        // Channels added for limbs are marked unused in every layer, so their output stays at the
        // rest pose.
        layer.uses.resize(channelCount, 0);
        layer.pose.assign(channelCount, Vec4(0.0f));
        layer.scratch.assign(channelCount, Vec4(0.0f));
        layer.snapshot.assign(channelCount, Vec4(0.0f));
    }
    m.output.assign(channelCount, Vec4(0.0f));

    for (Impl::Channel& ch : m.channels) {
        ch.bone = skeleton_.IndexOf(ch.path);
        if (ch.bone < 0) {
            // The prefix keeps bone paths apart from parameter and state names, which share the
            // same list.
            if (m.FirstWarning("bone:" + ch.path)) {
                Debug::LogWarning("animator on \"" + objectName + "\": no bone \"" + ch.path + "\" for the clips of \"" +
                                  controller_->Name() + "\"");
            }
            continue;
        }
        const Skeleton::Pose& rest = skeleton_.RestPose(ch.bone);
        switch (ch.property) {
            case BoneProperty::Position: ch.rest = ToVec4(rest.position); break;
            case BoneProperty::Rotation: ch.rest = ToVec4(rest.rotation); break;
            case BoneProperty::Scale: ch.rest = ToVec4(rest.scale); break;
        }
    }
    // Starting from the rest pose gives a fade out of the snapshot something valid to blend from,
    // even right after binding.
    for (Impl::Layer& layer : m.layers) {
        for (std::size_t i = 0; i < m.channels.size(); ++i) layer.pose[i] = layer.snapshot[i] = m.channels[i].rest;
    }
    // Room for the object's components and a few more, so the IK pass normally doesn't allocate
    // during a frame.
    m.walk.reserve(GetGameObject().Components().size() + 8);
}


// --- parameters ------------------------------------------------------------------------------------

void Animator::SetBool(std::string_view name, bool value) {
    if (!impl_) return;
    // An unknown name, or one of another kind, is warned about once and otherwise ignored; the
    // other setters do the same.
    if (Impl::Value* v = impl_->Parameter(*controller_, GetGameObject(), name, AnimatorParameterType::Bool)) v->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    if (!impl_) return false;
    // Reading can also record a warning. The method is const, but the state behind the pointer is
    // not.
    const Impl::Value* v = impl_->Parameter(*controller_, GetGameObject(), name, AnimatorParameterType::Bool);
    return v != nullptr && v->b;
}

// The trigger stays set until a transition that tests it fires or ResetTrigger is called. Layers
// step in index order, so the first layer to use it consumes it for those after it.
void Animator::SetTrigger(std::string_view name) {
    if (!impl_) return;
    if (Impl::Value* v = impl_->Parameter(*controller_, GetGameObject(), name, AnimatorParameterType::Trigger)) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!impl_) return;
    if (Impl::Value* v = impl_->Parameter(*controller_, GetGameObject(), name, AnimatorParameterType::Trigger)) v->b = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    if (!impl_) return false;
    const Impl::Value* v = impl_->Parameter(*controller_, GetGameObject(), name, AnimatorParameterType::Trigger);
    return v != nullptr && v->b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!impl_) return;
    if (Impl::Value* v = impl_->Parameter(*controller_, GetGameObject(), name, AnimatorParameterType::Float)) v->f = value;
}

float Animator::GetFloat(std::string_view name) const {
    if (!impl_) return 0.0f;
    const Impl::Value* v = impl_->Parameter(*controller_, GetGameObject(), name, AnimatorParameterType::Float);
    return v != nullptr ? v->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (!impl_) return;
    if (Impl::Value* v = impl_->Parameter(*controller_, GetGameObject(), name, AnimatorParameterType::Int)) v->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    if (!impl_) return 0;
    const Impl::Value* v = impl_->Parameter(*controller_, GetGameObject(), name, AnimatorParameterType::Int);
    return v != nullptr ? v->i : 0;
}

// --- playback --------------------------------------------------------------------------------------

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!impl_) return;
    Impl& m = *impl_;
    int target = -1;
    int found = -1;
    // A negative layer searches all of them and takes the first that has the state; otherwise just
    // the given one is tried.
    for (int li = 0; li < static_cast<int>(m.layers.size()); ++li) {
        if (layer >= 0 && li != layer) continue;
        target = m.layers[static_cast<std::size_t>(li)].source->StateIndex(state);
        if (target >= 0) {
            found = li;
            break;
        }
    }
    if (found < 0) {
        if (m.FirstWarning(state)) {
            Debug::LogWarning("animator on \"" + GetGameObject().name + "\": no state \"" + std::string(state) + "\" to play" +
                              (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
        }
        return;
    }
    const Impl::State& s = m.layers[static_cast<std::size_t>(found)].states[static_cast<std::size_t>(target)];
    Impl::LayerRun& run = m.runs[static_cast<std::size_t>(found)];
    const double length = s.length > 0.0 ? s.length : 1.0;
    // The offset counts passes: 0.5 on a 2 s clip starts at 1 s. A value that is not finite starts
    // at the beginning.
    const double time = std::isfinite(normalizedTime) ? normalizedTime * length : 0.0;
    run.current = Impl::Playback{target, time, time};
    // Play is a cut. A fade under way is dropped together with its snapshot, and the new state
    // shows alone at the next evaluation.
    run.fading = false;
    run.fromSnapshot = false;
    run.announce = false;
    Trace::Event("anim").Str("obj", GetGameObject().name).Str("state", s.source->name).Int("layer", found);
}

// Picks the layer as Play does but leaves the change to StartState, the same way a controller's
// own transitions go.
void Animator::CrossFade(std::string_view state, float duration, int layer, float normalizedTimeOffset) {
    if (!impl_) return;
    Impl& m = *impl_;
    for (int li = 0; li < static_cast<int>(m.layers.size()); ++li) {
        if (layer >= 0 && li != layer) continue;
        const int target = m.layers[static_cast<std::size_t>(li)].source->StateIndex(state);
        if (target < 0) continue;
        m.StartState(*this, li, target, duration, normalizedTimeOffset);
        return;
    }
    if (m.FirstWarning(state)) {
        Debug::LogWarning("animator on \"" + GetGameObject().name + "\": no state \"" + std::string(state) +
                          "\" to cross-fade into" + (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
    }
}

// Enters a state for CrossFade and for fired transitions alike. With a duration, `current` stays
// the source until StepLayer sees the fade end; without one, the state takes over at once.
void Animator::Impl::StartState(Animator& owner, int layer, int state, float duration, float normalizedOffset) noexcept {
    Impl& m = *this;
    const Impl::State& s = m.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    Impl::LayerRun& run = m.runs[static_cast<std::size_t>(layer)];
    const double length = s.length > 0.0 ? s.length : 1.0;
    const double time = std::isfinite(normalizedOffset) ? normalizedOffset * length : 0.0;
    run.announce = false;
    // Written as a negation so that NaN also switches at once. It guarantees that a running fade
    // has a duration above zero, which the divisions by it rely on.
    if (!(duration > 0.0f)) {
        run.current = Impl::Playback{state, time, time};
        run.fading = false;
        run.fromSnapshot = false;
    } else {
        Impl::Layer& l = m.layers[static_cast<std::size_t>(layer)];
        // Interrupted: the new fade starts from the pose the layer shows now (none before binding).
        if ((run.fading || run.fromSnapshot) && !l.pose.empty()) {
            // The layer's pose is still that of the last evaluation, with the old fade blended in,
            // so the picture doesn't jump when its two sources are replaced by this one.
            for (int ch : l.used) l.snapshot[static_cast<std::size_t>(ch)] = l.pose[static_cast<std::size_t>(ch)];
            run.fromSnapshot = true;
        }
        // The destination of an interrupted fade is overwritten here; from now on it lives on only
        // in the snapshot.
        run.next = Impl::Playback{state, time, time};
        run.fading = true;
        run.elapsed = 0.0f;
        run.duration = duration;
    }
    Trace::Event("anim").Str("obj", owner.GetGameObject().name).Str("state", s.source->name).Int("layer", layer);
}

// An index out of range is ignored. A layer at weight zero still advances and changes state, but
// moves no bones and sends no events.
void Animator::SetLayerWeight(int layer, float weight) noexcept {
    if (!impl_ || layer < 0 || layer >= LayerCount()) return;
    impl_->runs[static_cast<std::size_t>(layer)].weight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
}

float Animator::GetLayerWeight(int layer) const noexcept {
    if (!impl_ || layer < 0 || layer >= LayerCount()) return 0.0f;
    return impl_->runs[static_cast<std::size_t>(layer)].weight;
}

int Animator::LayerCount() const noexcept { return impl_ ? static_cast<int>(impl_->layers.size()) : 0; }

int Animator::GetLayerIndex(std::string_view layerName) const noexcept {
    return controller_ ? controller_->LayerIndex(layerName) : -1;
}

// --- what plays ------------------------------------------------------------------------------------

AnimatorStateInfo Animator::Info(int layer, bool next) const noexcept {
    AnimatorStateInfo info;
    if (!impl_ || layer < 0 || layer >= LayerCount()) return info;
    const Impl& m = *impl_;
    const Impl::LayerRun& run = m.runs[static_cast<std::size_t>(layer)];
    // There is a next state only during a fade; at other times the default info is returned.
    if (next && !run.fading) return info;
    const Impl::Playback& p = next ? run.next : run.current;
    const Impl::Layer& l = m.layers[static_cast<std::size_t>(layer)];
    if (!ValidState(p.state, l.states.size())) return info;
    const Impl::State& s = l.states[static_cast<std::size_t>(p.state)];
    // Points at the name inside the controller, so it is valid no longer than that controller.
    info.name = &s.source->name;
    info.stateIndex = p.state;
    info.length = static_cast<float>(s.length);
    // Not wrapped: 5 s into a 2 s loop reads 2.5, the whole part being the passes done.
    info.normalizedTime = static_cast<float>(p.time / (s.length > 0.0 ? s.length : 1.0));
    info.speed = s.source->speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const noexcept { return Info(layer, false); }
AnimatorStateInfo Animator::GetNextStateInfo(int layer) const noexcept { return Info(layer, true); }

bool Animator::IsInTransition(int layer) const noexcept {
    return impl_ && layer >= 0 && layer < LayerCount() && impl_->runs[static_cast<std::size_t>(layer)].fading;
}

AnimatorTransitionInfo Animator::GetTransitionInfo(int layer) const noexcept {
    if (!IsInTransition(layer)) return {};
    const Impl::LayerRun& run = impl_->runs[static_cast<std::size_t>(layer)];
    // The duration is above zero whenever a fade runs, so this can't divide by zero. 0.1 s into a
    // fade of 0.4 s gives 0.25.
    return AnimatorTransitionInfo{Mathf::Clamp01(run.elapsed / run.duration), run.duration};
}

// --- inverse kinematics ----------------------------------------------------------------------------

void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) noexcept {
    if (impl_) impl_->goals[static_cast<std::size_t>(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) noexcept {
    // Normalized on the way in, so callers may pass a quaternion that has drifted from unit
    // length.
    if (impl_) impl_->goals[static_cast<std::size_t>(goal)].rotation = Quaternion::Normalize(rotation);
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) noexcept {
    // Weights belong in OnAnimatorIK: Evaluate clears them before each IK pass, so one set earlier
    // is gone before the limbs are solved.
    if (impl_) impl_->goals[static_cast<std::size_t>(goal)].positionWeight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) noexcept {
    if (impl_) impl_->goals[static_cast<std::size_t>(goal)].rotationWeight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
}
Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const noexcept {
    return impl_ ? impl_->goals[static_cast<std::size_t>(goal)].position : Vec3(0.0f);
}
Quat Animator::GetIKRotation(AvatarIKGoal goal) const noexcept {
    return impl_ ? impl_->goals[static_cast<std::size_t>(goal)].rotation : Quaternion::Identity();
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const noexcept {
    return impl_ ? impl_->goals[static_cast<std::size_t>(goal)].positionWeight : 0.0f;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const noexcept {
    return impl_ ? impl_->goals[static_cast<std::size_t>(goal)].rotationWeight : 0.0f;
}
void Animator::SetIKHintPosition(AvatarIKHint hint, const Vec3& position) noexcept {
    if (impl_) impl_->hints[static_cast<std::size_t>(hint)].position = position;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) noexcept {
    if (impl_) impl_->hints[static_cast<std::size_t>(hint)].weight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
}

// --- evaluation ------------------------------------------------------------------------------------


void Animator::Impl::SamplePlayback(int layer, const Playback& p, std::vector<Vec4>& pose) noexcept {
    Impl& m = *this;
    Impl::Layer& l = m.layers[static_cast<std::size_t>(layer)];
    // What the clip does not move stays as the layers below left it.
    for (int ch : l.used) pose[static_cast<std::size_t>(ch)] = m.output[static_cast<std::size_t>(ch)];
    // Without a valid state, or with one that has no clip, the layer passes on what lies below it.
    if (!ValidState(p.state, l.states.size())) return;
    const Impl::State& s = l.states[static_cast<std::size_t>(p.state)];
    if (s.clip < 0) return;
    const Impl::ClipBinding& binding = m.clips[static_cast<std::size_t>(s.clip)];
    const float t = ClipTime(s, p.time);
    // The state's own cursors, so the two different states of a cross-fade don't disturb each
    // other's place in the keys.
    int* cursor = m.cursors.data() + s.cursorBase;
    const int curveCount = static_cast<int>(binding.channelOfCurve.size());
    for (int i = 0; i < curveCount; ++i) {
        const auto ch = static_cast<std::size_t>(binding.channelOfCurve[static_cast<std::size_t>(i)]);
        // The mask excludes this channel for the layer, although the clip has a curve for it.
        if (l.uses[ch] == 0) continue;
        pose[ch] = binding.clip->Sample(i, t, cursor[i]);
    }
}

// Moves one layer on by a frame: time first, then the end of a fade, then at most one transition.
// `step` is signed and may run backward; `fadeStep` is its size, so fades go forward either way.
void Animator::Impl::StepLayer(Animator& owner, int layer, double step, float fadeStep) noexcept {
    Impl& m = *this;
    Impl::Layer& l = m.layers[static_cast<std::size_t>(layer)];
    Impl::LayerRun& run = m.runs[static_cast<std::size_t>(layer)];
    run.spanCount = 0;
    if (run.announce) {
        run.announce = false;
        if (ValidState(run.current.state, l.states.size())) {
            Trace::Event("anim").Str("obj", owner.GetGameObject().name)
                .Str("state", l.states[static_cast<std::size_t>(run.current.state)].source->name).Int("layer", layer);
        }
    }
    // `previous` is updated even when time stands still; otherwise a paused state would seem to
    // cross the same exit point every frame.
    auto advance = [&](Impl::Playback& p) {
        p.previous = p.time;
        if (!ValidState(p.state, l.states.size())) return;
        const double delta = step * static_cast<double>(l.states[static_cast<std::size_t>(p.state)].source->speed);
        // No movement leaves no span, so a stopped state sends no events and FireEvents can count
        // on a span with a direction.
        if (delta == 0.0 || !std::isfinite(delta)) return;
        p.time += delta;
        run.spans[static_cast<std::size_t>(run.spanCount++)] = Impl::Span{p.state, p.previous, p.time};
    };
    // When the fade starts from a snapshot, `current` is no longer shown, so its time stands still
    // and its events stay silent.
    if (!run.fromSnapshot) advance(run.current);
    if (run.fading) {
        advance(run.next);
        run.elapsed += fadeStep;
        // The destination takes over with the time it has already played. Spans recorded above
        // stay valid, as each names its state.
        if (run.elapsed >= run.duration) {
            run.current = run.next;
            run.fading = false;
            run.fromSnapshot = false;
        }
    }

    // One transition a frame: any-state ones first, then the current state's own when not fading.
    const int shown = run.fading ? run.next.state : run.current.state;
    // During a fade the destination counts as the state being shown, so exit times are measured on
    // its clock.
    const Impl::Playback& shownPlayback = run.fading ? run.next : run.current;
    if (!ValidState(shown, l.states.size())) return;
    const Impl::State& shownState = l.states[static_cast<std::size_t>(shown)];
    const Impl::Transition* fire = nullptr;
    for (const Impl::Transition& t : l.anyState) {
        // Without this, a condition that stays true would restart its own destination frame after
        // frame.
        if (t.destination == shown && !t.toSelf) continue;
        if (ConditionsHold(t, m.values) && ExitTimeReached(t, shownState, shownPlayback)) {
            fire = &t;
            break;
        }
    }
    // A state's own transitions wait for the fade to finish; any-state ones may interrupt it.
    if (fire == nullptr && !run.fading) {
        for (const Impl::Transition& t : shownState.transitions) {
            if (ConditionsHold(t, m.values) && ExitTimeReached(t, shownState, shownPlayback)) {
                fire = &t;
                break;
            }
        }
    }
    if (fire == nullptr) return;
    // Only triggers the fired transition tested are used up. Others stay set for later
    // transitions.
    for (const Impl::Condition& c : fire->conditions) {
        if (c.type == AnimatorParameterType::Trigger) m.values[static_cast<std::size_t>(c.parameter)].b = false;
    }
    // The new state first advances in the next evaluation; this frame it shows its starting
    // offset.
    StartState(owner, layer, fire->destination, fire->duration, fire->offset);
}

void Animator::Evaluate(float deltaTime) {
    if (!impl_) return;
    // Held for the whole evaluation: a callback may swap the controller or destroy this animator.
    const std::shared_ptr<Impl> keepImpl = impl_;
    // Impl holds plain pointers to the controller's layers, states and clips, so the controller
    // has to live as long as it does.
    const std::shared_ptr<const AnimatorController> keepController = controller_;
    if (!bound_) Bind();
    Impl& m = *keepImpl;
    const int layerCount = static_cast<int>(m.layers.size());
    // A delta that is not finite counts as zero: the pose is still evaluated, but time doesn't
    // move.
    const float scaled = std::isfinite(deltaTime) ? deltaTime * speed_ : 0.0f;

    // 1. time, transitions and fades
    for (int li = 0; li < layerCount; ++li) m.StepLayer(*this, li, static_cast<double>(scaled), std::abs(scaled));

    // 2. each layer's pose, then the layers over the rest pose
    for (const Impl::Channel& ch : m.channels) m.output[static_cast<std::size_t>(&ch - m.channels.data())] = ch.rest;
    // Layers go from the lowest index up, and each must be finished before the next, because
    // sampling starts from the output so far.
    for (int li = 0; li < layerCount; ++li) {
        Impl::Layer& l = m.layers[static_cast<std::size_t>(li)];
        const Impl::LayerRun& run = m.runs[static_cast<std::size_t>(li)];
        if (run.fromSnapshot) {
            for (int ch : l.used) l.pose[static_cast<std::size_t>(ch)] = l.snapshot[static_cast<std::size_t>(ch)];
        } else {
            m.SamplePlayback(li, run.current, l.pose);
        }
        if (run.fading) {
            // The destination goes into `scratch`, since `pose` holds the source until the blend
            // below overwrites it.
            m.SamplePlayback(li, run.next, l.scratch);
            const float w = Mathf::Clamp01(run.elapsed / run.duration);
            for (int ch : l.used) {
                const auto c = static_cast<std::size_t>(ch);
                l.pose[c] = Blend(m.channels[c].property, l.pose[c], l.scratch[c], w);
            }
        }
        // Placed after sampling, so a hidden layer keeps its pose up to date for a snapshot taken
        // later.
        if (run.weight <= 0.0f) continue;
        for (int ch : l.used) {
            const auto c = static_cast<std::size_t>(ch);
            // The layer covers what lies below in proportion to its weight: 1 replaces it, 0.5
            // shows half of each.
            m.output[c] = Blend(m.channels[c].property, m.output[c], l.pose[c], run.weight);
        }
    }
    // Bones are written once, from the finished blend, and before the IK pass, so its callbacks
    // find the animated pose in place.
    for (std::size_t c = 0; c < m.channels.size(); ++c) {
        Transform* bone = skeleton_.Bone(m.channels[c].bone);
        if (bone == nullptr) continue;
        const Vec4& v = m.output[c];
        switch (m.channels[c].property) {
            case BoneProperty::Position: bone->SetLocalPosition(Vec3(v)); break;
            case BoneProperty::Rotation: bone->SetLocalRotation(ToQuat(v)); break;
            case BoneProperty::Scale: bone->SetLocalScale(Vec3(v)); break;
        }
    }

    // 3. the IK pass of each layer that has one
    const Ref<Animator> self(this);
    for (int li = 0; li < layerCount; ++li) {
        if (!m.layers[static_cast<std::size_t>(li)].source->ikPass) continue;
        // Goals don't carry over from the layer or frame before; a component has to ask for them
        // in each pass.
        for (Impl::Goal& g : m.goals) g.positionWeight = g.rotationWeight = 0.0f;
        for (Impl::Hint& h : m.hints) h.weight = 0.0f;
        m.walk.clear();
        // The callbacks run over a copy of references, because one of them may add or remove
        // components while the walk goes on.
        for (const auto& c : GetGameObject().Components()) m.walk.emplace_back(c.get());
        for (std::size_t i = 0; i < m.walk.size(); ++i) {
            Component* c = m.walk[i].Get();
            if (c != nullptr && c->IsActiveAndEnabled()) c->OnAnimatorIK(li);
            // The animator may have been destroyed by the callback. After that no member may be
            // touched, so the evaluation ends here.
            if (!self) return;
        }
        m.walk.clear();
        if (keepImpl != impl_) return;  // the controller changed inside the pass
        // Solved layer by layer, so the callbacks of a later layer see the limbs as this one left
        // them.
        m.SolveIK(*this);
    }

    // 4. events of the time passed on layers that show
    for (int li = 0; li < layerCount; ++li) {
        const Impl::LayerRun& run = m.runs[static_cast<std::size_t>(li)];
        if (run.weight <= 0.0f) continue;
        // Copied because an event handler may disable and enable the animator, which resets the
        // runs.
        const std::array<Impl::Span, 2> spans = run.spans;
        const int spanCount = run.spanCount;
        const Impl::Layer& l = m.layers[static_cast<std::size_t>(li)];
        for (int i = 0; i < spanCount; ++i) {
            const Impl::State& s = l.states[static_cast<std::size_t>(spans[static_cast<std::size_t>(i)].state)];
            // False means a handler destroyed or stopped the animator, so the events of the
            // remaining layers are dropped too.
            if (!m.FireEvents(*this, s, spans[static_cast<std::size_t>(i)])) return;
        }
    }
}

void Animator::Impl::SolveIK(Animator& owner) noexcept {
    Impl& m = *this;
    for (std::size_t g = 0; g < kIKGoalCount; ++g) {
        const Impl::Goal& goal = m.goals[g];
        const Impl::Limb& limb = m.limbs[g];
        // Skips limbs that are not bound and those nobody asked to move, which keep the animated
        // pose.
        if (limb.end < 0 || (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f)) continue;
        Transform* upper = owner.skeleton_.Bone(limb.upper);
        Transform* lower = owner.skeleton_.Bone(limb.lower);
        Transform* end = owner.skeleton_.Bone(limb.end);
        if (upper == nullptr || lower == nullptr || end == nullptr) continue;
        // The hints are ordered as the goals: left knee, right knee, left elbow, right elbow.
        const Impl::Hint& hint = m.hints[g];
        const Vec3 elbow = lower->Position();
        // The limb bends toward the joint's animated place, moved toward the hint by its weight:
        // at 0.5 the pole lies halfway between them.
        const Vec3 pole = hint.weight > 0.0f ? Mathf::Lerp(elbow, hint.position, hint.weight) : elbow;
        // The avatar gives the bend direction relative to the animator's own transform, so it
        // turns with the character.
        const Vec3 fallback = owner.GetTransform().TransformDirection(limb.bend);
        TwoBoneIK::Apply(*upper, *lower, *end, goal.position, goal.positionWeight, goal.rotation, goal.rotationWeight,
                         pole, fallback);
    }
}

// Sends the events a span went over, in playback order, and returns false when the caller must
// stop. `s` and its clip stay valid through the handlers because Evaluate holds both Impl and the
// controller.
bool Animator::Impl::FireEvents(Animator& owner, const State& s, const Span& span) {
    if (s.clip < 0) return true;
    const AnimationClip& clip = *clips[static_cast<std::size_t>(s.clip)].clip;
    const auto events = clip.Events();
    if (events.empty()) return true;
    const Ref<Animator> self(&owner);
    GameObject& object = owner.GetGameObject();
    // Sends one event; false when the animator is gone or stopped by it.
    auto send = [&](const AnimationEvent& e) {
        object.SendMessage(e.operation, e.arg);
        return self && owner.IsActiveAndEnabled();
    };
    const double length = s.length;
    const bool forward = span.to > span.from;
    // Whether the step went over an event at `at`, `time` seconds into its pass. Steps are half open
    // toward where they go, so a step that ends on an event leaves it to the next one; but an event
    // on the far end of a pass (its end going forward, its start going backward) fires in the step
    // that reaches it, since the step after it belongs to another pass, and never at a state's entry.
    auto passed = [&](double at, double time) {
        if (forward) {
            // On a 1 s clip, the step from 0.95 to 1.0 sends an event at 1.0. A loop entered at 0
            // doesn't send it, although the end of pass -1 also lies at 0, because `from` itself
            // is excluded.
            if (length > 0.0 && time == length) return span.from < at && at <= span.to;
            // A step from 0.4 to 0.5 leaves an event at 0.5 to the step that starts there, so it
            // is sent once.
            return span.from <= at && at < span.to;
        }
        if (length > 0.0 && time == 0.0) return span.to <= at && at < span.from;
        return span.to < at && at <= span.from;
    };
    // Every pass the step touches, in playback order (a one-shot has only its first); each event
    // once in each pass, in the order of playback.
    double first = 0.0;
    double last = 0.0;
    if (s.loop) {
        // The range is one pass wider at each end, and `passed` sorts out the rest. On a 2 s loop,
        // a step from 1.9 to 2.1 tests passes -1 to 2. An event at 0.05 then falls at -1.95, 0.05,
        // 2.05 and 4.05, and only 2.05 is inside.
        first = std::floor(span.from / length) + (forward ? -1.0 : 1.0);
        last = std::floor(span.to / length) + (forward ? 1.0 : -1.0);
    }
    for (double pass = first; forward ? pass <= last : pass >= last; pass += forward ? 1.0 : -1.0) {
        const double base = pass * length;
        for (std::size_t k = 0; k < events.size(); ++k) {
            // Going backward the list is read from its end, so events stored by ascending time are
            // sent latest first.
            const AnimationEvent& e = forward ? events[k] : events[events.size() - 1 - k];
            const double time = e.time;
            // Events placed outside the clip are not sent; on a loop they would otherwise land in
            // a neighbouring pass.
            if (time < 0.0 || time > length) continue;
            if (passed(base + time, time) && !send(e)) return false;
        }
    }
    return true;
}

// --- enabling --------------------------------------------------------------------------------------

void Animator::OnEnable() {
    // OnDisable sets the flag, so enabling again starts over unless keepStateOnDisable is on. The
    // reset also undoes parameters set while the animator was disabled.
    if (resetOnEnable_ && !keepStateOnDisable) ResetRuntime();
    resetOnEnable_ = false;
    AnimationSystem::Instance().Add(*this);
}

// Leaves the frame's pass but touches no playback state; whether to reset is decided on enabling,
// so keepStateOnDisable can still be changed until then.
void Animator::OnDisable() {
    AnimationSystem::Instance().Remove(*this);
    resetOnEnable_ = true;
}

}  // namespace hl
