/*
 * Registers, for each zipline component type, a callback that lists fields of one instance by
 * name, some with a range. Limits taken from the instance, such as that of RopesCount, are worked
 * out when the callback runs. ReadOnly names no field: it belongs to the Add just before it, so
 * the pair must stay together.
 */
#include "zipline/ZiplineFields.h"

#include "platform/core/Fields.h"
#include "zipline/CameraMove.h"
#include "zipline/FinishView.h"
#include "zipline/FollowPlayer.h"
#include "zipline/HungHurdle.h"
#include "zipline/ZipLine_miniGame.h"
#include "zipline/ZipLineTrigger.h"
#include "zipline/ZiplinePlayer.h"

namespace zipline {

void RegisterFields() {
    using hl::FieldList;
    hl::Fields::Register<ZipLine_miniGame>("ZipLine_miniGame", [](ZipLine_miniGame& c, FieldList& f) {
        f.Add("IsEndLess", c.IsEndLess);
        // Above the size of allRopes, PlayerReachedDest would look up a line that RopeAt returns
        // as null, and stop short of the finish.
        f.Add("RopesCount", c.RopesCount, 1.0f, static_cast<float>(c.allRopes.size()));
        // Below kBarCloseLead the bar starts closing on the boost's first frame: 0.5 - 1.2 is
        // already negative.
        f.Add("BoostTime", c.BoostTime, 0.5f, 10.0f);
        f.Add("canCrash", c.canCrash);
        // Shown only, as it must keep matching CurrentRope, which PlayerReachedDest sets from it.
        f.Add("CurrentRopeIndex", c.CurrentRopeIndex);
        f.ReadOnly();
        f.Add("RopFinishCount", c.RopFinishCount);
        f.ReadOnly();
        f.Add("Isboost", c.Isboost);
        f.ReadOnly();
        f.Add("GameCanWork", c.GameCanWork);
        f.ReadOnly();
    });
    hl::Fields::Register<ZiplinePlayer>("ZiplinePlayer", [](ZiplinePlayer& c, FieldList& f) {
        f.Add("CanRotate", c.CanRotate);
        // Boosts set this from tempSpeed, taken at Reset: with a base of 2, an edit to 5 becomes 6
        // when a boost starts and 2 when it ends.
        f.Add("moveSpeed", c.moveSpeed, 0.0f, 30.0f);
        f.Add("moveSpeedClamp", c.moveSpeedClamp);
        f.Add("TiltForce", c.TiltForce, 0.0f, 2.0f);
        f.Add("touchSens", c.touchSens, 0.0f, 5.0f);
        f.Add("timer", c.timer);
        f.ReadOnly();
        f.Add("smoothTimer", c.smoothTimer);
        f.ReadOnly();
        f.Add("playerZAngle", c.playerZAngle);
        f.ReadOnly();
        f.Add("canMove", c.canMove);
        f.ReadOnly();
    });
    hl::Fields::Register<ZipLineTrigger>("ZipLineTrigger", [](ZipLineTrigger& c, FieldList& f) {
        f.Add("isSlow", c.isSlow);
        f.ReadOnly();
        f.Add("speed", c.speed);
        f.ReadOnly();
    });
    hl::Fields::Register<HungHurdle>("HungHurdle", [](HungHurdle& c, FieldList& f) {
        f.Add("at", c.at, 0.0f, 1.0f);
        f.Add("IsBoost", c.IsBoost);
        f.Add("canSwitch", c.canSwitch);
        f.Add("Dir", c.Dir);
        f.ReadOnly();
        f.Add("angle", c.angle);
        f.ReadOnly();
    });
    hl::Fields::Register<FollowPlayer>("FollowPlayer", [](FollowPlayer& c, FieldList& f) {
        f.Add("offset", c.offset);
        f.Add("AutoRotate", c.AutoRotate);
    });
    hl::Fields::Register<CameraMove>("CameraMove", [](CameraMove& c, FieldList& f) { f.Add("InitPos", c.InitPos); });
    hl::Fields::Register<FinishView>("FinishView", [](FinishView& c, FieldList& f) {
        f.Add("offset", c.offset);
        f.Add("lookAt", c.lookAt);
        f.Add("seconds", c.seconds, 0.1f, 5.0f);
    });
}

}  // namespace zipline
