/*
 * Converts between a document's settings and the numbered values of a configuration file. The text
 * carries no names, so a value is known by its place alone: FormatConfiguration,
 * ParseConfiguration and the tables in ValueName follow one order and must change together.
 * Parsing fills a separate ConfigurationValues and gives it out only when complete, so a broken
 * text never reaches a document. ApplyConfiguration then moves the values into the document,
 * partly through the setting operations and partly by plain assignment.
 */
#include "config/configuration_text.h"

#include "config/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace config {

namespace {

// The line end is spelled out as two characters; the reader counts both as white space, so the
// pair separates values without making an empty one.
void AppendLine(std::string& text, const std::string& value) {
    text += value;
    text += "\r\n";
}

// A delay just below the 13.1 s limit can round up to it at six digits ("13.1"), which the
// reader then refuses; such a delay is written rounded down, so it reads back as a delay.
std::string FormatDelay(float seconds) {
    constexpr double kLimit = 13.1;
    std::string text = FormatFloat(seconds);
    double written = 0;
    // Reads the text back as a double, as the reader does, because what matters is the value the
    // file will hold and not the one in memory.
    std::from_chars(text.data(), text.data() + text.size(), written);
    // The float next below 13.1 is about 13.0999994 and prints as "13.1". Times 1e4 it is
    // 130999.994, floor makes that 130999, and the text becomes "13.0999". A delay already at or
    // above the limit keeps its text.
    if (seconds < kLimit && written >= kLimit) {
        text =
            FormatFloat(static_cast<float>(std::floor(static_cast<double>(seconds) * 1e4) / 1e4));
    }
    return text;
}

} // namespace

std::string FormatConfiguration(const core::CQuivexDoc& document) {
    std::string text;
    const core::SweepSettings& s = document.sweep;
    AppendLine(text, FormatInteger(s.rateIndex));
    AppendLine(text, FormatInteger(s.recordLength));
    AppendLine(text, FormatInteger(s.sampleIntervalNs));
    AppendLine(text, FormatDelay(s.delaySeconds));
    AppendLine(text, FormatInteger(s.spareValue));
    AppendLine(text, FormatInteger(s.triggerMode));
    AppendLine(text, FormatInteger(s.triggerSource));
    AppendLine(text, FormatInteger(s.triggerLevel));
    AppendLine(text, FormatInteger(s.holdTime));
    AppendLine(text, FormatInteger(s.location));
    AppendLine(text, FormatInteger(s.spareFlag));
    // The sweep gives 11 lines and each channel 10, so two channels make 11 + 2 * 10 = 31, which
    // is kConfigurationValues.
    for (const core::ChannelSettings& ch : document.channels) {
        AppendLine(text, FormatInteger(ch.channel));
        AppendLine(text, FormatInteger(ch.position));
        AppendLine(text, FormatFloat(ch.offsetVolts));
        AppendLine(text, FormatInteger(ch.coupling));
        AppendLine(text, FormatInteger(ch.mode));
        AppendLine(text, FormatInteger(ch.probeIndex));
        AppendLine(text, FormatInteger(ch.probeFactor));
        AppendLine(text, FormatInteger(ch.vdivIndex));
        AppendLine(text, FormatFloat(ch.gain));
        AppendLine(text, FormatFloat(ch.offsetCorrection));
    }
    return text;
}

std::string ValueName(int number) {
    static constexpr const char* kSweep[] = {"rate",           "record length", "sample interval",
                                             "delay",          "spare value",   "trigger mode",
                                             "trigger source", "trigger level", "hold time",
                                             "location",       "spare flag"};
    static constexpr const char* kChannel[] = {
        "channel number", "position",     "offset", "coupling", "mode",
        "probe",          "probe factor", "V/div",  "gain",     "offset correction"};
    constexpr int kSweepValues = 11;
    constexpr int kChannelValues = 10;
    // Keeps the table lookups below within bounds for a number outside the file's values.
    if (number < 1 || number > kConfigurationValues) {
        return "value";
    }
    if (number <= kSweepValues) {
        return kSweep[number - 1];
    }
    // Counts from 0 at the first channel value. Number 19 gives 7: 7 / 10 is 0, so channel 1, and
    // entry 7 is "V/div". Number 22 gives 10, which is channel 2 and entry 0, "channel number".
    const int inChannels = number - kSweepValues - 1;
    return "channel " + std::to_string(inChannels / kChannelValues + 1) + " " +
           kChannel[inChannels % kChannelValues];
}

namespace {

// Takes the values one after another into their fields and notes why it stopped.
class Fields {
public:
    explicit Fields(std::istream& in) : reader_(in) {}

    void Int16(int16_t& field) { Take(reader_.ReadInt16(), field, "16-bit", kWhole); }
    void Int32(int32_t& field) { Take(reader_.ReadInt32(), field, "32-bit", kWhole); }
    void UInt32(uint32_t& field) { Take(reader_.ReadUInt32(), field, "unsigned 32-bit", kWhole); }
    void Float(float& field) { Take(reader_.ReadFloat(), field, "float", "number a float holds"); }

    // The message doubles as the stop flag, so each way of failing in Take has to leave a text
    // that is not empty.
    bool Stopped() const { return !why_.empty(); }
    const std::string& Why() const { return why_; }

private:
    static constexpr const char* kWhole = "whole number";

    // `field` names the field's type, `number` what a value of it is.
    template <typename T>
    void Take(std::optional<T> value, T& into, const char* field, const char* number) {
        // After the first problem the remaining calls do nothing, and number_ stays at the value
        // that failed. This lets ParseConfiguration list its fields without a test after each.
        if (Stopped()) {
            return;
        }
        ++number_;
        // Having a value is not enough: an integer beyond its field comes back limited, with the
        // reader already failed. "40000" for a 16-bit field arrives as 32767 and must be refused,
        // not stored.
        if (!reader_.Failed() && value) {
            into = *value;
            return;
        }
        const std::string what =
            "value " + std::to_string(number_) + " (" + ValueName(number_) + ")";
        const std::string token = "\"" + reader_.StoppedAt() + "\"";
        switch (reader_.Stopped()) {
        case ValueReader::Stop::kEnd:
            // number_ already counts the missing value, hence the minus one: when value 19 is
            // missing, the file ends after 18.
            why_ = what + " is missing: the file ends after " + std::to_string(number_ - 1) +
                   " of its " + std::to_string(kConfigurationValues) + " values";
            break;
        case ValueReader::Stop::kBeyondField:
            why_ = what + " " + token + " is beyond its " + field + " field";
            break;
        // Reached for a token that is no number of the wanted kind, such as "1.5" for a whole
        // number. A float too large for its field ends here too, since ReadFloat does not use
        // kBeyondField.
        default:
            why_ = what + " " + token + " is not a " + number;
            break;
        }
    }

    ValueReader reader_;
    int number_ = 0;
    std::string why_;
};

} // namespace

std::optional<ConfigurationValues> ParseConfiguration(std::string_view text, std::string& why) {
    std::istringstream in{std::string(text)};
    Fields f(in);
    ConfigurationValues v;
    core::SweepSettings& s = v.sweep;
    // The calls must stay in the order FormatConfiguration writes, and each must match its field's
    // type, which sets the range accepted and the wording of a failure.
    f.Int16(s.rateIndex);
    f.Int32(s.recordLength);
    f.Int32(s.sampleIntervalNs);
    f.Float(s.delaySeconds);
    f.Int32(s.spareValue);
    f.Int16(s.triggerMode);
    f.Int16(s.triggerSource);
    f.Int16(s.triggerLevel);
    f.UInt32(s.holdTime);
    f.Int16(s.location);
    f.UInt32(s.spareFlag);
    for (core::ChannelSettings& ch : v.channels) {
        f.Int16(ch.channel);
        f.Int16(ch.position);
        f.Float(ch.offsetVolts);
        f.Int16(ch.coupling);
        f.Int16(ch.mode);
        f.Int16(ch.probeIndex);
        f.Int16(ch.probeFactor);
        f.Int16(ch.vdivIndex);
        f.Float(ch.gain);
        f.Float(ch.offsetCorrection);
    }
    // One test covers all the calls above. The fields read before the stop are filled by now, but
    // v is dropped with them.
    if (f.Stopped()) {
        why = f.Why();
        return std::nullopt;
    }
    return v;
}

void ApplyConfiguration(const ConfigurationValues& values, core::CQuivexDoc& document,
                        core::SettingOperations& ops) {
    constexpr int kTriggerLevelLimit = 100; // percent of full scale
    constexpr int kPositionLimit = 100;
    // Here v is what the file held and s is the document's own settings, the target of the
    // assignments.
    const core::SweepSettings& v = values.sweep;
    core::SweepSettings& s = document.sweep;
    // Each line's setting goes in before the next: the record length limits the location, and
    // the channel number picks the digitiser channel of the settings after it.
    ops.SetRate(s, v.rateIndex);
    ops.SetRecordLength(s, v.recordLength);
    // Stored as written (it may carry the two-channel factor), but an interval of 0 or less is
    // no interval: the one the rate gave stays.
    if (v.sampleIntervalNs > 0) {
        s.sampleIntervalNs = v.sampleIntervalNs;
    }
    ops.SetDelay(s, v.delaySeconds);
    s.spareValue = v.spareValue;
    ops.SetTriggerMode(s, v.triggerMode);
    ops.SetTriggerSource(s, v.triggerSource);
    // The comparison is done in int, and the result lies within -100 to 100, so the cast back to
    // 16 bits loses nothing: 250 becomes 100 and -250 becomes -100.
    ops.SetTriggerLevel(s, static_cast<int16_t>(std::clamp<int>(v.triggerLevel, -kTriggerLevelLimit,
                                                                kTriggerLevelLimit)));
    s.holdTime = v.holdTime;
    ops.SetLocation(s, v.location);
    s.spareFlag = v.spareFlag;
    // Channels are paired by their place in the file, not by the channel number they carry, so the
    // document needs an entry for each index used here.
    for (std::size_t i = 0; i < values.channels.size(); ++i) {
        const core::ChannelSettings& from = values.channels[i];
        core::ChannelSettings& ch = document.channels[i];
        ch.channel = from.channel;
        ch.position =
            static_cast<int16_t>(std::clamp<int>(from.position, -kPositionLimit, kPositionLimit));
        ch.offsetVolts = from.offsetVolts;
        ops.SetCoupling(ch, from.coupling);
        ops.SetMode(ch, from.mode);
        // The probe values, like the gain and offset correction further down, are stored as they
        // come, with no limit applied here; the caller must have checked them.
        ch.probeIndex = from.probeIndex;
        ch.probeFactor = from.probeFactor;
        ops.SetVdiv(ch, from.vdivIndex);
        ch.gain = from.gain;
        ch.offsetCorrection = from.offsetCorrection;
    }
}

} // namespace config
