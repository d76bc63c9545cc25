/*
 * Turns a property list into a particle effect by running a table of fields over it. Each field
 * pairs a key with a setter that checks the value's kind and stores it in the effect. Loading
 * starts from the defaults, applies the fields in table order and gives up at the first value that
 * does not fit; it then checks ranges, derives a rate if none was given and warns about keys that
 * the table lacks. The small factory functions before the table build the setters from member
 * pointers.
 */
#include "engine/ParticleEffect.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string_view>

namespace engine {
namespace {

using Value = PropertyList::Value;
/// Stores a value in the effect; false when it is of the wrong kind.
using Setter = std::function<bool(ParticleEffect&, const Value&)>;

// The key and the expected text are views, so they must point at text that outlives the table, as
// string literals do.
struct Field {
    std::string_view key;
    /// For the log line when the value does not fit.
    std::string_view expected;
    Setter set;
};

// Base of the numeric fields that need no range check: it accepts a double, narrows it to float
// and hands it to `store`. A number written as a text is refused.
Field number(std::string_view key, std::function<void(ParticleEffect&, float)> store) {
    return {key, "a number", [store](ParticleEffect& effect, const Value& value) {
                const double* number = std::get_if<double>(&value);
                if (number)
                    store(effect, static_cast<float>(*number));
                return number != nullptr;
            }};
}

Field number(std::string_view key, float ParticleEffect::*member) {
    return number(key, [member](ParticleEffect& effect, float value) { effect.*member = value; });
}

// Two member pointers reach a nested float: `&E::life` with `&Spread::variance` writes
// `effect.life.variance`.
Field spread(std::string_view key, Spread ParticleEffect::*member, float Spread::*part) {
    return number(key, [member, part](ParticleEffect& effect, float value) { (effect.*member).*part = value; });
}

/// An optional end starts with its value's key; its variance counts only once the value is there.
Field end(std::string_view key, std::optional<Spread> ParticleEffect::*member, float Spread::*part) {
    // A value field creates the Spread with variance 0, and the variance field then fills that in.
    // A variance without its value is dropped without a warning, since the setter still reports
    // success; the end stays empty and the particle keeps its start value.
    return number(key, [member, part](ParticleEffect& effect, float value) {
        if (part == &Spread::value)
            (effect.*member).emplace();
        if (effect.*member)
            (*(effect.*member)).*part = value;
    });
}

Field coordinate(std::string_view key, Vec2 ParticleEffect::*member, float Vec2::*part) {
    return number(key, [member, part](ParticleEffect& effect, float value) { (effect.*member).*part = value; });
}

Field whole(std::string_view key, int ParticleEffect::*member, int least, int most) {
    return {key, "a whole number in range", [member, least, most](ParticleEffect& effect, const Value& value) {
                const double* number = std::get_if<double>(&value);
                // The comparison with trunc refuses fractions and also NaN, which is unequal to
                // itself; infinity fails the range test. The cast below therefore gets a whole
                // number that fits an int. For a range of 0 to 10000, 10000 passes while 99.5 and
                // 10001 do not.
                if (!number || *number != std::trunc(*number) || *number < least || *number > most)
                    return false;
                effect.*member = static_cast<int>(*number);
                return true;
            }};
}

/// "#RRGGBB" or "#RRGGBBAA".
std::optional<Colour> parseColour(std::string_view text) {
    if (text.size() != 7 && text.size() != 9)
        return std::nullopt;
    if (text[0] != '#')
        return std::nullopt;
    // Alpha is preset to 255, so the short form without alpha digits is opaque.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t index = 1; index < text.size(); ++index) {
        const char digit = text[index];
        int nibble = 0;
        if (digit >= '0' && digit <= '9')
            nibble = digit - '0';
        else if (digit >= 'a' && digit <= 'f')
            nibble = digit - 'a' + 10;
        else if (digit >= 'A' && digit <= 'F')
            nibble = digit - 'A' + 10;
        else
            return std::nullopt;
        // Digits 1 and 2 fill byte 0, digits 3 and 4 byte 1, and so on. An odd index is the high
        // half and overwrites the byte, which also clears the preset 255 of alpha; the even index
        // adds the low half. In "#3DE0FF80" the first byte becomes 0x30, then 0x3D, and the last
        // becomes 0x80, or 128.
        uint8_t& byte = bytes[(index - 1) / 2];
        byte = static_cast<uint8_t>(index % 2 ? nibble << 4 : byte | nibble);
    }
    return Colour::fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

Field colours(std::string_view key, std::vector<Colour> ParticleEffect::*member) {
    return {key, "colours such as #3DE0FF or #3DE0FF80", [member](ParticleEffect& effect, const Value& value) {
                const std::string* text = std::get_if<std::string>(&value);
                if (!text)
                    return false;
                // Colours are separated by white space and gathered aside, so one bad word refuses
                // the whole list before the effect is touched.
                std::vector<Colour> read;
                std::istringstream words(*text);
                for (std::string word; words >> word;) {
                    const std::optional<Colour> colour = parseColour(word);
                    if (!colour)
                        return false;
                    read.push_back(*colour);
                }
                effect.*member = std::move(read);
                // A text without colours counts as damaged. ParticleSystem::dress relies on this,
                // as it picks among the start colours and needs at least one.
                return !(effect.*member).empty();
            }};
}

Field colour(std::string_view key, Colour ParticleEffect::*member) {
    return {key, "a colour such as #20202000", [member](ParticleEffect& effect, const Value& value) {
                const std::string* text = std::get_if<std::string>(&value);
                const std::optional<Colour> colour = text ? parseColour(*text) : std::nullopt;
                if (colour)
                    effect.*member = *colour;
                return colour.has_value();
            }};
}

// The text must match one of the names exactly, including case. The setter keeps its own copy of
// the list, but the names in it are views and must outlive it.
template <class Choice>
Field choice(std::string_view key, std::string_view expected, Choice ParticleEffect::*member,
             std::vector<std::pair<std::string_view, Choice>> names) {
    return {key, expected, [member, names](ParticleEffect& effect, const Value& value) {
                const std::string* text = std::get_if<std::string>(&value);
                for (const auto& [name, each] : names)
                    if (text && *text == name) {
                        effect.*member = each;
                        return true;
                    }
                return false;
            }};
}

// An empty text is accepted too; for the texture it means the soft dot.
Field text(std::string_view key, std::string ParticleEffect::*member) {
    return {key, "a text", [member](ParticleEffect& effect, const Value& value) {
                const std::string* text = std::get_if<std::string>(&value);
                if (text)
                    effect.*member = *text;
                return text != nullptr;
            }};
}

/// In the order in which they are applied: an end's value comes before its variance.
const std::vector<Field>& fields() {
    using E = ParticleEffect;
    // Built at the first call and shared afterwards. The order also decides which fault is logged
    // when several values are damaged, because loading stops at the first. A new key needs an
    // entry here, or it is reported as unknown.
    static const std::vector<Field> table{
        choice("mode", "gravity or radial", &E::mode,
               std::vector<std::pair<std::string_view, E::Mode>>{{"gravity", E::Mode::Gravity},
                                                                 {"radial", E::Mode::Radial}}),
        choice("positionType", "relative or free", &E::positions,
               std::vector<std::pair<std::string_view, E::Positions>>{{"relative", E::Positions::Relative},
                                                                      {"free", E::Positions::Free}}),
        choice("blend", "normal or add", &E::blend,
               std::vector<std::pair<std::string_view, Blend>>{{"normal", Blend::Normal}, {"add", Blend::Add}}),
        text("texture", &E::texture),
        whole("capacity", &E::capacity, 0, E::maxCapacity),
        number("rate", &E::rate),
        whole("total", &E::total, -1, std::numeric_limits<int>::max()),
        number("duration", &E::duration),
        spread("life", &E::life, &Spread::value),
        spread("lifeVariance", &E::life, &Spread::variance),
        coordinate("spreadX", &E::spreadArea, &Vec2::x),
        coordinate("spreadY", &E::spreadArea, &Vec2::y),
        spread("startSize", &E::startSize, &Spread::value),
        spread("startSizeVariance", &E::startSize, &Spread::variance),
        end("endSize", &E::endSize, &Spread::value),
        end("endSizeVariance", &E::endSize, &Spread::variance),
        colours("startColour", &E::startColours),
        colour("startColourVariance", &E::startColourVariance),
        colours("endColour", &E::endColours),
        colour("endColourVariance", &E::endColourVariance),
        spread("startSpin", &E::startSpin, &Spread::value),
        spread("startSpinVariance", &E::startSpin, &Spread::variance),
        end("endSpin", &E::endSpin, &Spread::value),
        end("endSpinVariance", &E::endSpin, &Spread::variance),
        spread("angle", &E::angle, &Spread::value),
        spread("angleVariance", &E::angle, &Spread::variance),
        spread("speed", &E::speed, &Spread::value),
        spread("speedVariance", &E::speed, &Spread::variance),
        coordinate("gravityX", &E::gravity, &Vec2::x),
        coordinate("gravityY", &E::gravity, &Vec2::y),
        spread("radialAcceleration", &E::radialAcceleration, &Spread::value),
        spread("radialAccelerationVariance", &E::radialAcceleration, &Spread::variance),
        spread("tangentialAcceleration", &E::tangentialAcceleration, &Spread::value),
        spread("tangentialAccelerationVariance", &E::tangentialAcceleration, &Spread::variance),
        spread("startRadius", &E::startRadius, &Spread::value),
        spread("startRadiusVariance", &E::startRadius, &Spread::variance),
        end("endRadius", &E::endRadius, &Spread::value),
        end("endRadiusVariance", &E::endRadius, &Spread::variance),
        spread("orbit", &E::orbit, &Spread::value),
        spread("orbitVariance", &E::orbit, &Spread::variance),
    };
    return table;
}

bool isKnown(std::string_view key) {
    for (const Field& field : fields())
        if (field.key == key)
            return true;
    return false;
}

/// What makes the effect unusable as a whole, or empty when nothing does.
std::string checkRanges(const ParticleEffect& effect, bool rateGiven) {
    // The rate is tested only when the file gives one; otherwise it still holds its default and is
    // worked out after this check.
    if (rateGiven && (effect.rate < 0 || effect.rate > ParticleEffect::maxRate))
        return "rate is out of range";
    // A life of 0 passes, and a variance may still pull a single pick below 0.
    // ParticleSystem::emit drops such particles.
    if (effect.life.value < 0)
        return "life is negative";
    return {};
}

} // namespace

// The pick is uniform: value 10 with variance 3 gives numbers from 7 to 13. The generator advances
// even when the variance is 0.
float Spread::pick(std::mt19937& random) const {
    return value + variance * std::uniform_real_distribution<float>(-1, 1)(random);
}

std::optional<ParticleEffect> ParticleEffect::load(const std::string& name) {
    const std::optional<std::string> bytes = Engine::instance().files().read(name);
    if (!bytes) {
        log::warning("Missing particle effect " + name);
        return std::nullopt;
    }
    std::string fault;
    const std::optional<PropertyList> list = PropertyList::parse(*bytes, fault);
    if (!list) {
        log::warning("Damaged particle effect " + name + ": " + fault);
        return std::nullopt;
    }
    // Begins with the defaults in the struct, which stay in place for every key that the file
    // leaves out.
    ParticleEffect effect;
    // Walks the table rather than the file, so the order of keys in the file does not matter: a
    // variance written above its end value still finds the value set.
    for (const Field& field : fields()) {
        const Value* value = list->find(field.key);
        if (value && !field.set(effect, *value)) {
            log::warning("Damaged particle effect " + name + ": " + std::string(field.key) + " should be " +
                         std::string(field.expected));
            return std::nullopt;
        }
    }
    // A rate of 0 in the file asks for a single burst, so it has to be told apart from a rate that
    // is absent.
    const bool rateGiven = list->find("rate") != nullptr;
    if (const std::string problem = checkRanges(effect, rateGiven); !problem.empty()) {
        log::warning("Damaged particle effect " + name + ": " + problem);
        return std::nullopt;
    }
    // The derived rate replaces particles about as fast as they die: capacity 100 and life 2 give
    // 50 a second. A life of 0 would divide by zero and gets rate 0 instead.
    if (!rateGiven)
        effect.rate = effect.life.value > 0 ? effect.capacity / effect.life.value : 0;
    // Reached only by an effect that is accepted, so a refused one logs its single fault and no
    // unknown keys.
    for (const auto& [key, value] : list->values())
        if (!isKnown(key))
            log::warning("Unknown key " + key + " in particle effect " + name);
    return effect;
}

} // namespace engine
