/*
 * Turns a JSON resource into a SkeletonData and samples its keyframes. The load function parses
 * the bytes and hands the document to a Loader, which fills one skeleton in a fixed order:
 * pictures, bones, slots, then animations. The order matters because slots look up pictures and
 * bones by name, and tracks look up bones. A step that meets a fault stores a message and returns
 * false, and that false travels up until load logs the message and gives nothing. Bone names
 * become indexes into the bones list on the way, and valueAt relies on the key rules that loading
 * enforces.
 */
#include "engine/SkeletonData.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>

namespace engine {
namespace {

using Json = rapidjson::Value;

// Indexed by Property, so the order must match the enum: track() casts a position found here
// straight to a Property, and bones() uses the same index for Bone::setup. The entries are string
// literals, so data() ends in a null and can serve as a C string key.
constexpr std::array<std::string_view, SkeletonData::propertyCount> propertyNames{"x",      "y",      "rotation",
                                                                                  "scaleX", "scaleY", "alpha"};
constexpr std::array<std::pair<std::string_view, SkeletonData::Easing>, 5> easingNames{{
    {"linear", SkeletonData::Easing::Linear},
    {"in", SkeletonData::Easing::In},
    {"out", SkeletonData::Easing::Out},
    {"inOut", SkeletonData::Easing::InOut},
    {"step", SkeletonData::Easing::Step},
}};

// Works only on a JSON string, so callers check IsString first or pass a member name. The view
// points into the document and must be copied to outlive it.
std::string_view textOf(const Json& value) {
    return {value.GetString(), value.GetStringLength()};
}

/// Reads the file's parts into a skeleton, stopping at the first fault.
class Loader {
public:
    std::optional<SkeletonData> read(const Json& root);

    /// Says where and what the first fault is.
    std::string fault;
    /// Members that no part of the format knows.
    std::vector<std::string> unknownKeys;

private:
    // Returns false so that a check can record its message and leave in one statement.
    bool fail(std::string message) {
        fault = std::move(message);
        return false;
    }
    void noteUnknownKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& where);
    /// A member that may be left out; false when it is there but no finite number.
    bool number(const Json& object, const char* key, float& into, const std::string& where);
    bool text(const Json& object, const char* key, std::string& into, const std::string& where);
    bool pictures(const Json& root);
    bool bones(const Json& list);
    bool slots(const Json& list);
    bool slot(const Json& object, const std::string& where, SkeletonData::Slot& into);
    bool animation(const std::string& name, const Json& object);
    bool track(const Json& object, const std::string& where, SkeletonData::Track& into);
    bool events(const Json& list, const std::string& where, SkeletonData::Animation& into);
    int findBone(std::string_view name) const;

    // Grows while reading, and findBone searches it, so a bone can be referred to only once it has
    // been added. It is moved out at the end, which makes a Loader good for one read.
    SkeletonData _data;
    // From the name a slot uses to the picture's resource name. Slots store the resource name, so
    // this table is not needed after loading.
    std::map<std::string, std::string, std::less<>> _pictures;
};

// Unknown members do not stop the reading; their paths are collected for load to log. A member
// "tint" in the third bone is noted as "bones[2].tint".
void Loader::noteUnknownKeys(const Json& object, std::initializer_list<std::string_view> known,
                             const std::string& where) {
    for (const auto& member : object.GetObject())
        if (std::ranges::find(known, textOf(member.name)) == known.end())
            unknownKeys.push_back(where + "." + std::string(textOf(member.name)));
}

bool Loader::number(const Json& object, const char* key, float& into, const std::string& where) {
    const auto found = object.FindMember(key);
    // Leaving the target untouched keeps the caller's default, such as 1 for a bone's scaleX.
    if (found == object.MemberEnd())
        return true;
    // The finite check is made on the float, because JSON allows numbers such as 1e39 that are too
    // large for one.
    if (!found->value.IsNumber() || !std::isfinite(found->value.GetFloat()))
        return fail(where + "." + key + " should be a number");
    into = found->value.GetFloat();
    return true;
}

// Unlike number(), this treats a missing member as a fault, so callers test HasMember first when
// the text is optional.
bool Loader::text(const Json& object, const char* key, std::string& into, const std::string& where) {
    const auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsString())
        return fail(where + "." + key + " should be a text");
    into = textOf(found->value);
    return true;
}

// Gives the position in the bones list, or -1 when no bone read so far has the name.
int Loader::findBone(std::string_view name) const {
    const auto found = std::ranges::find(_data.bones, name, &SkeletonData::Bone::name);
    return found == _data.bones.end() ? -1 : static_cast<int>(found - _data.bones.begin());
}

std::optional<SkeletonData> Loader::read(const Json& root) {
    if (!root.IsObject()) {
        fail("the file should hold an object");
        return std::nullopt;
    }
    noteUnknownKeys(root, {"pictures", "bones", "slots", "animations"}, "skeleton");
    const auto bonesFound = root.FindMember("bones");
    const auto slotsFound = root.FindMember("slots");
    const auto animationsFound = root.FindMember("animations");
    if (!pictures(root))
        return std::nullopt;
    if (bonesFound == root.MemberEnd() || !bonesFound->value.IsArray()) {
        fail("bones should be a list");
        return std::nullopt;
    }
    if (!bones(bonesFound->value))
        return std::nullopt;
    // Slots and animations may be left out, while a missing bones list is a fault.
    if (slotsFound != root.MemberEnd() && !slots(slotsFound->value))
        return std::nullopt;
    if (animationsFound != root.MemberEnd()) {
        if (!animationsFound->value.IsObject()) {
            fail("animations should be an object");
            return std::nullopt;
        }
        for (const auto& member : animationsFound->value.GetObject())
            if (!animation(std::string(textOf(member.name)), member.value))
                return std::nullopt;
    }
    // The explicit move is needed because a returned member would otherwise be copied.
    return std::move(_data);
}

bool Loader::pictures(const Json& root) {
    const auto found = root.FindMember("pictures");
    if (found == root.MemberEnd())
        return true;
    if (!found->value.IsObject())
        return fail("pictures should be an object");
    for (const auto& member : found->value.GetObject()) {
        if (!member.value.IsString())
            return fail("pictures." + std::string(textOf(member.name)) + " should be a text");
        // When a name appears twice in the object, the later entry replaces the earlier one.
        _pictures.insert_or_assign(std::string(textOf(member.name)), std::string(textOf(member.value)));
    }
    return true;
}

bool Loader::bones(const Json& list) {
    for (const Json& object : list.GetArray()) {
        // The bone is added only at the end of the loop body, so the current size is also its
        // index in the file: with two bones read, the next is bones[2].
        const std::string where = "bones[" + std::to_string(_data.bones.size()) + "]";
        if (!object.IsObject())
            return fail(where + " should be an object");
        noteUnknownKeys(object, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "alpha"}, where);
        SkeletonData::Bone bone;
        if (!text(object, "name", bone.name, where))
            return false;
        // References to bones go by name, so a second bone with the same name could never be
        // found.
        if (findBone(bone.name) >= 0)
            return fail("there are two bones named " + bone.name);
        if (object.HasMember("parent")) {
            std::string parent;
            if (!text(object, "parent", parent, where))
                return false;
            // The bone itself is not in the list yet, so naming itself as parent fails too.
            bone.parent = findBone(parent);
            // A parent comes first, which also rules out cycles.
            if (bone.parent < 0)
                return fail("bone " + bone.name + " has an unknown parent " + parent);
        }
        // Properties left out keep the setup defaults: 0 for x, y and rotation, 1 for the scales
        // and alpha.
        for (int property = 0; property < SkeletonData::propertyCount; ++property)
            if (!number(object, propertyNames[property].data(), bone.setup[property], where))
                return false;
        _data.bones.push_back(std::move(bone));
    }
    return true;
}

bool Loader::slots(const Json& list) {
    if (!list.IsArray())
        return fail("slots should be a list");
    for (const Json& object : list.GetArray()) {
        SkeletonData::Slot read;
        if (!slot(object, "slots[" + std::to_string(_data.slots.size()) + "]", read))
            return false;
        _data.slots.push_back(std::move(read));
    }
    // Sorting waits until the whole list is read, so the indexes in fault messages match the file.
    // Being stable, it draws slots of equal order in the order they were written.
    std::ranges::stable_sort(_data.slots, std::less{}, &SkeletonData::Slot::order);
    return true;
}

bool Loader::slot(const Json& object, const std::string& where, SkeletonData::Slot& into) {
    if (!object.IsObject())
        return fail(where + " should be an object");
    noteUnknownKeys(object, {"bone", "picture", "pivot", "order", "blend"}, where);
    std::string bone, picture, blend = "normal";
    if (!text(object, "bone", bone, where) || !text(object, "picture", picture, where))
        return false;
    // The index may be stored as -1 here, but the caller then drops the slot and the whole load
    // fails.
    if ((into.bone = findBone(bone)) < 0)
        return fail(where + " is on an unknown bone " + bone);
    const auto file = _pictures.find(picture);
    if (file == _pictures.end())
        return fail(where + " shows an unknown picture " + picture);
    into.picture = file->second;
    if (const auto pivot = object.FindMember("pivot"); pivot != object.MemberEnd()) {
        const Json& pair = pivot->value;
        // The type and size tests must come before the element reads, since indexing is valid only
        // within an array's bounds.
        if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsNumber() || !pair[1].IsNumber() ||
            !std::isfinite(pair[0].GetFloat()) || !std::isfinite(pair[1].GetFloat()))
            return fail(where + ".pivot should be two numbers");
        into.pivot = {pair[0].GetFloat(), pair[1].GetFloat()};
    }
    float order = 0;
    if (!number(object, "order", order, where))
        return false;
    // A float holds whole numbers exactly well past a million, so within this range the cast to
    // int loses nothing. An order of 2.5 differs from its truncated 2 and is refused.
    if (order != std::trunc(order) || std::abs(order) > 1e6f)
        return fail(where + ".order should be a whole number");
    into.order = static_cast<int>(order);
    // The text stays "normal" when the member is absent; text() would report that as a fault.
    if (object.HasMember("blend") && !text(object, "blend", blend, where))
        return false;
    if (blend != "normal" && blend != "add")
        return fail(where + ".blend should be normal or add");
    into.blend = blend == "add" ? Blend::Add : Blend::Normal;
    return true;
}

bool Loader::animation(const std::string& name, const Json& object) {
    const std::string where = "animations." + name;
    if (!object.IsObject())
        return fail(where + " should be an object");
    noteUnknownKeys(object, {"duration", "loop", "tracks", "events"}, where);
    SkeletonData::Animation animation;
    animation.name = name;
    const auto duration = object.FindMember("duration");
    // The comparison is made on the float, so a positive number too small for one, such as 1e-50,
    // becomes 0 and is refused.
    if (duration == object.MemberEnd() || !duration->value.IsNumber() || !(duration->value.GetFloat() > 0) ||
        !std::isfinite(duration->value.GetFloat()))
        return fail(where + ".duration should be a number of seconds above 0");
    animation.duration = duration->value.GetFloat();
    if (const auto loop = object.FindMember("loop"); loop != object.MemberEnd()) {
        if (!loop->value.IsBool())
            return fail(where + ".loop should be true or false");
        animation.loop = loop->value.GetBool();
    }
    if (const auto tracks = object.FindMember("tracks"); tracks != object.MemberEnd()) {
        if (!tracks->value.IsArray())
            return fail(where + ".tracks should be a list");
        // Tracks are kept in file order, and several may name the same bone and property, as
        // nothing here merges or refuses them.
        for (const Json& each : tracks->value.GetArray()) {
            SkeletonData::Track read;
            if (!track(each, where + ".tracks[" + std::to_string(animation.tracks.size()) + "]", read))
                return false;
            animation.tracks.push_back(std::move(read));
        }
    }
    if (const auto list = object.FindMember("events"); list != object.MemberEnd())
        if (!events(list->value, where + ".events", animation))
            return false;
    _data.animations.push_back(std::move(animation));
    return true;
}

bool Loader::track(const Json& object, const std::string& where, SkeletonData::Track& into) {
    if (!object.IsObject())
        return fail(where + " should be an object");
    noteUnknownKeys(object, {"bone", "property", "keys"}, where);
    std::string bone, property;
    if (!text(object, "bone", bone, where) || !text(object, "property", property, where))
        return false;
    if ((into.bone = findBone(bone)) < 0)
        return fail(where + " moves an unknown bone " + bone);
    const auto named = std::ranges::find(propertyNames, property);
    if (named == propertyNames.end())
        return fail(where + ".property should be x, y, rotation, scaleX, scaleY or alpha");
    // The position in propertyNames is the enum value: "rotation" is third, so it becomes 2, which
    // is Rotation.
    into.property = static_cast<SkeletonData::Property>(named - propertyNames.begin());
    const auto keys = object.FindMember("keys");
    // An empty list is refused because valueAt reads the first and last keys without checking.
    if (keys == object.MemberEnd() || !keys->value.IsArray() || keys->value.Empty())
        return fail(where + ".keys should be a list of keys");
    for (const Json& key : keys->value.GetArray()) {
        const std::string at = where + ".keys[" + std::to_string(into.keys.size()) + "]";
        if (!key.IsArray() || key.Size() < 2 || key.Size() > 3 || !key[0].IsNumber() || !key[1].IsNumber() ||
            !std::isfinite(key[0].GetFloat()) || !std::isfinite(key[1].GetFloat()))
            return fail(at + " should be [time, value] or [time, value, easing]");
        SkeletonData::Key read{key[0].GetFloat(), key[1].GetFloat()};
        if (key.Size() == 3) {
            // A third element that is not a string matches no entry, so it ends in the same fault
            // as an unknown easing name.
            const auto easing = std::ranges::find_if(
                easingNames, [&](const auto& entry) { return key[2].IsString() && entry.first == textOf(key[2]); });
            if (easing == easingNames.end())
                return fail(at + " should ease by linear, in, out, inOut or step");
            read.easing = easing->second;
        }
        // Keys must already be in time order, which valueAt's binary search needs. Equal times are
        // allowed and make the value jump: after [1, 10] and [1, 20] the curve goes on from 20.
        if (!into.keys.empty() && read.time < into.keys.back().time)
            return fail(at + " comes before the key ahead of it");
        into.keys.push_back(read);
    }
    return true;
}

bool Loader::events(const Json& list, const std::string& where, SkeletonData::Animation& into) {
    if (!list.IsArray())
        return fail(where + " should be a list");
    for (const Json& event : list.GetArray()) {
        if (!event.IsArray() || event.Size() != 2 || !event[0].IsNumber() || !event[1].IsString() ||
            !std::isfinite(event[0].GetFloat()))
            return fail(where + "[" + std::to_string(into.events.size()) + "] should be [time, name]");
        into.events.push_back({event[0].GetFloat(), std::string(textOf(event[1]))});
    }
    // Events may be written in any order, unlike keys. The stable sort leaves events of the same
    // time in file order.
    std::ranges::stable_sort(into.events, std::less{}, &SkeletonData::Event::time);
    return true;
}

} // namespace

// Expects progress from 0 to 1. At 0.5, In gives 0.25 and Out gives 0.75.
float ease(SkeletonData::Easing easing, float progress) {
    switch (easing) {
    case SkeletonData::Easing::Linear: return progress;
    case SkeletonData::Easing::In: return progress * progress;
    case SkeletonData::Easing::Out: return 1 - (1 - progress) * (1 - progress);
    case SkeletonData::Easing::InOut:
        // Two parabolas that meet at 0.5: progress 0.25 gives 0.125, and 0.75 gives 0.875.
        return progress < 0.5f ? 2 * progress * progress : 1 - 2 * (1 - progress) * (1 - progress);
    // No progress at all holds the earlier key's value until the next key's time is reached.
    case SkeletonData::Easing::Step: return 0;
    }
    return progress;
}

float SkeletonData::Track::valueAt(float time) const {
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The early returns leave only times strictly between the first and last keys, so the search,
    // which finds the first key later than the time, has a key before it and cannot reach the end.
    // That key is strictly later than the one before it, so the division below is never by zero,
    // even with keys of equal time.
    const auto next = std::ranges::upper_bound(keys, time, std::less{}, &Key::time);
    const Key& from = *(next - 1);
    const float progress = ease(from.easing, (time - from.time) / (next->time - from.time));
    // With linear keys [0, 0] and [2, 10], time 0.5 gives progress 0.25 and a value of 2.5.
    return from.value + (next->value - from.value) * progress;
}

// Gives the first match or null. The pointer refers into the animations list, so it lasts only
// while that list is left unchanged.
const SkeletonData::Animation* SkeletonData::findAnimation(std::string_view name) const {
    const auto found = std::ranges::find(animations, name, &Animation::name);
    return found == animations.end() ? nullptr : &*found;
}

std::optional<SkeletonData> SkeletonData::load(const std::string& name) {
    const std::optional<std::string> bytes = Engine::instance().files().read(name);
    if (!bytes) {
        log::warning("Missing skeleton " + name);
        return std::nullopt;
    }
    rapidjson::Document document;
    // The iterative parser keeps its state off the call stack, so deeply nested input does not
    // deepen the recursion of the parse.
    document.Parse<rapidjson::kParseIterativeFlag>(bytes->data(), bytes->size());
    if (document.HasParseError()) {
        log::warning(format("Damaged skeleton %s: %s at byte %zu", name.c_str(),
                            rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset()));
        return std::nullopt;
    }
    Loader loader;
    // The loader copies the texts it keeps, so the result does not depend on the document, which
    // ends with this function.
    std::optional<SkeletonData> data = loader.read(document);
    if (!data) {
        log::warning("Damaged skeleton " + name + ": " + loader.fault);
        return std::nullopt;
    }
    // Reached only when reading succeeded; a damaged skeleton logs its fault alone.
    for (const std::string& key : loader.unknownKeys)
        log::warning("Unknown key " + key + " in skeleton " + name);
    return data;
}

} // namespace engine
