/*
 * Reads a receiver's log one sentence at a time and builds a track from the position fixes in it.
 * Each line goes through Read, which checks it and yields a Reading, nothing, or a BadSentence;
 * FixCollector then joins readings of the same time of day and carries the date forward. Only
 * after the last line does Points turn the collected moments into track points, because a date
 * found late in the log also applies to the moments before it. Track times count from the first
 * fix, while timestamps keep the log's time.
 */
#include "platform/services/NmeaLog.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/EngineLog.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextFields.h"
#include "platform/core/NumberText.h"

namespace platform {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// What one sentence says about a moment.
struct Reading {
    // Seconds since midnight. Read sets it in each reading it returns, and FixCollector compares
    // it to tell whether two sentences describe the same moment.
    double timeOfDay = 0;
    std::optional<double> dayStart;  // seconds since 1970 at the start of the day (RMC)
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<double> altitude;
    std::optional<double> hdop;
};

// Thrown by the parsing helpers and caught for each line in Parse, where the reason becomes part
// of the warning.
struct BadSentence {
    std::string why;
};

double Number(std::string_view text, const char* what) {
    const auto value = NumberText::Parse<double>(text);
    if (!value) {
        throw BadSentence{std::string("bad ") + what + " \"" + std::string(text) + "\""};
    }
    return *value;
}

int Digits(std::string_view text, std::size_t at, std::size_t count, const char* what) {
    int value = 0;
    if (text.size() < at + count) throw BadSentence{std::string("bad ") + what};
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + count, value);
    // from_chars stops without an error at the first character that does not fit, so the end is
    // compared too: "1a" would otherwise pass as 1.
    if (error != std::errc() || end != text.data() + at + count) throw BadSentence{std::string("bad ") + what};
    return value;
}

// hhmmss(.ss)
double TimeOfDay(std::string_view text) {
    const int hours = Digits(text, 0, 2, "time");
    const int minutes = Digits(text, 2, 2, "time");
    // The two Digits calls have shown that there are at least four characters, so substr(4) cannot
    // throw.
    const double seconds = Number(text.substr(4), "time");
    // Seconds may reach 60 and a fraction, which admits a leap second. "123519.50" gives 12 * 3600
    // + 35 * 60 + 19.5 = 45319.5.
    if (hours > 23 || minutes > 59 || seconds < 0 || seconds >= 61) throw BadSentence{"bad time"};
    return hours * 3600.0 + minutes * 60.0 + seconds;
}

// ddmmyy, years 80 to 99 in the 1900s.
double DayStart(std::string_view text) {
    // Digits looks only at the places it is given, so longer text has to be refused here.
    if (text.size() != 6) throw BadSentence{"bad date"};
    const int day = Digits(text, 0, 2, "date"), month = Digits(text, 2, 2, "date"), year = Digits(text, 4, 2, "date");
    const std::chrono::year_month_day date{std::chrono::year(year < 80 ? 2000 + year : 1900 + year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // Catches days the calendar lacks, such as 31 February, before the conversion to a day count.
    if (!date.ok()) throw BadSentence{"bad date"};
    // sys_days counts days from 1 January 1970: "010100" is 1 January 2000, day 10957, and gives
    // 946684800 seconds.
    return static_cast<double>(std::chrono::sys_days(date).time_since_epoch().count()) * kSecondsPerDay;
}

// (d)ddmm.mmmm with its hemisphere.
double Angle(std::string_view value, std::string_view hemisphere, int degreeDigits, char positive, char negative) {
    // The number of degree digits also tells the two kinds apart: 2 for latitude, 3 for longitude.
    // It picks the limit of 90 or 180 below as well.
    const char* what = degreeDigits == 2 ? "latitude" : "longitude";
    const int degrees = Digits(value, 0, static_cast<std::size_t>(degreeDigits), what);
    const double minutes = Number(value.substr(static_cast<std::size_t>(degreeDigits)), what);
    // "4807.038" is 48 degrees and 7.038 minutes, 48 + 7.038 / 60 = 48.1173; with hemisphere S the
    // result is -48.1173.
    const double angle = degrees + minutes / 60.0;
    if (minutes < 0 || minutes >= 60 || angle > (degreeDigits == 2 ? 90.0 : 180.0) || hemisphere.size() != 1 ||
        (hemisphere[0] != positive && hemisphere[0] != negative)) {
        throw BadSentence{std::string("bad ") + what};
    }
    return hemisphere[0] == negative ? -angle : angle;
}

void CheckChecksum(std::string_view sentence) {
    const std::size_t star = sentence.find('*');
    if (star == std::string_view::npos) return;  // optional in NMEA 0183
    unsigned sum = 0;
    // The sum is the XOR of the characters between '$' and '*', both left out. Read has already
    // checked that the sentence starts with '$', so star is at least 1 here.
    for (const char c : sentence.substr(1, star - 1)) sum ^= static_cast<unsigned char>(c);
    unsigned given = 0;
    const std::string_view hex = sentence.substr(star + 1);
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), given, 16);
    // Exactly two hexadecimal digits have to follow the star; text after them fails the size test.
    if (hex.size() != 2 || error != std::errc() || end != hex.data() + hex.size() || given != sum) {
        throw BadSentence{"wrong checksum"};
    }
}

// nullopt for sentences of other kinds and those without a fix.
std::optional<Reading> Read(std::string_view sentence) {
    if (sentence.size() < 6 || sentence[0] != '$') throw BadSentence{"not an NMEA sentence"};
    CheckChecksum(sentence);
    const auto fields = CommaFields(sentence.substr(0, sentence.find('*')));
    // The first field still has its '$': in "$GPRMC" the kind starts at index 3, after the two
    // talker letters, so any talker is accepted. A first field of another length gives an empty
    // kind and ends in nullopt.
    const std::string_view kind = fields[0].size() == 6 ? fields[0].substr(3) : std::string_view();
    Reading reading;
    if (kind == "RMC") {
        if (fields.size() < 10) throw BadSentence{"too few fields"};
        // Leaves before the other fields are parsed, so a sentence without a fix may have them
        // empty and causes no warning.
        if (fields[2] != "A") return std::nullopt;
        reading.timeOfDay = TimeOfDay(fields[1]);
        reading.latitude = Angle(fields[3], fields[4], 2, 'N', 'S');
        reading.longitude = Angle(fields[5], fields[6], 3, 'E', 'W');
        reading.dayStart = DayStart(fields[9]);
        return reading;
    }
    if (kind == "GGA") {
        if (fields.size() < 10) throw BadSentence{"too few fields"};
        // As with RMC, tested before time and position are parsed. GGA has no date, so dayStart
        // stays unset for the collector to fill.
        if (fields[6].empty() || fields[6] == "0") return std::nullopt;
        reading.timeOfDay = TimeOfDay(fields[1]);
        reading.latitude = Angle(fields[2], fields[3], 2, 'N', 'S');
        reading.longitude = Angle(fields[4], fields[5], 3, 'E', 'W');
        // Empty fields stay unset rather than 0, so that Merge and Fix can tell a missing value
        // from a real one.
        if (!fields[8].empty()) reading.hdop = Number(fields[8], "dilution of precision");
        if (!fields[9].empty()) reading.altitude = Number(fields[9], "altitude");
        return reading;
    }
    return std::nullopt;
}

// Collects the readings into fixes: one per moment, a new one when the time of day changes.
class FixCollector {
  public:
    void Add(const Reading& reading) {
        if (reading.dayStart) dayStart_ = *reading.dayStart;
        // Only the latest moment is compared, so both sentences of a moment have to follow each
        // other with no other time between them. An RMC and a GGA at 45319.5 become one moment.
        if (!moments_.empty() && moments_.back().timeOfDay == reading.timeOfDay) {
            Merge(moments_.back(), reading);
        } else {
            moments_.push_back(reading);
            // A GGA takes the last date seen. If an RMC of the same moment follows, Merge puts
            // that sentence's date in its place.
            if (!moments_.back().dayStart) moments_.back().dayStart = dayStart_;
        }
    }

    std::vector<LocationTrack::Point> Points() const {
        // Moments before the first date belong to its day.
        std::optional<double> firstDay;
        // Needs a pass of its own: the first date may come after moments that are to use it.
        // Without a date in the whole log the day starts at 0.
        for (const Reading& moment : moments_) {
            if (!firstDay) firstDay = moment.dayStart;
        }
        std::vector<LocationTrack::Point> points;
        double dayShift = 0;
        for (const Reading& moment : moments_) {
            double time = moment.dayStart.value_or(firstDay.value_or(0)) + moment.timeOfDay + dayShift;
            // A log that passes midnight without a new date goes on into the next day.
            if (!points.empty() && time < points.back().fix.timestamp) {
                // The shift stays in force for later moments: in a log without dates, 86399
                // followed by 0 and 1 gives 86400 and 86401.
                dayShift += kSecondsPerDay;
                time += kSecondsPerDay;
            }
            // The first fix is its own start and lands at track time 0.
            const double start = points.empty() ? time : points.front().fix.timestamp;
            points.push_back({time - start, Fix(moment, time)});
        }
        return points;
    }

  private:
    // Values the newer sentence lacks are kept, so an RMC after a GGA does not wipe out the
    // altitude and dilution. Where both have a value the newer one wins.
    static void Merge(Reading& into, const Reading& from) {
        if (from.dayStart) into.dayStart = from.dayStart;
        if (from.latitude) into.latitude = from.latitude;
        if (from.longitude) into.longitude = from.longitude;
        if (from.altitude) into.altitude = from.altitude;
        if (from.hdop) into.hdop = from.hdop;
    }

    static LocationInfo Fix(const Reading& moment, double time) {
        LocationInfo fix;
        // Dereferenced without a test because Read sets latitude and longitude for both kinds it
        // returns. A further kind without a position would break this.
        fix.latitude = static_cast<float>(*moment.latitude);
        fix.longitude = static_cast<float>(*moment.longitude);
        fix.altitude = static_cast<float>(moment.altitude.value_or(0));
        // A dilution of 0.9 gives 0.9 * 5 = 4.5 metres horizontally and, doubled below, 9 metres
        // vertically.
        fix.horizontalAccuracy = moment.hdop ? static_cast<float>(*moment.hdop) * NmeaLog::kMetresPerHdop
                                             : LocationTrack::kHorizontalAccuracy;
        fix.verticalAccuracy = fix.horizontalAccuracy * 2.0f;
        fix.timestamp = time;
        return fix;
    }

    std::vector<Reading> moments_;
    std::optional<double> dayStart_;
};

}  // namespace

LocationTrack NmeaLog::Load(const std::string& path) {
    return Parse(ReadTextFile(path, "NMEA log"), path);
}

LocationTrack NmeaLog::Parse(std::string_view text, const std::string& name) {
    FixCollector fixes;
    ForEachLine(text, [&](int number, std::string_view line) {
        line = TrimText(line);
        if (line.empty()) return;
        // The try block surrounds a single sentence, so a bad one costs only itself. Read throws
        // before Add is called, and no half-read sentence reaches the collector.
        try {
            if (const auto reading = Read(line)) fixes.Add(*reading);
        } catch (const BadSentence& bad) {
            EngineLog::Warning(name + " line " + std::to_string(number) + ": " + bad.why + ", sentence skipped");
        }
    });
    auto points = fixes.Points();
    if (points.empty()) throw FormatException(name + ": the NMEA log holds no position fix (RMC or GGA)");
    return LocationTrack(std::move(points), LocationTrack::Between::Hold);
}

}  // namespace platform
