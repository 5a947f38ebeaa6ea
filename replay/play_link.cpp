/*
 * Turns a recorded play into a link's fragment and back into the recorder's text. encodeLink()
 * walks the events once, sending records and draws to two Writers and building the text just for
 * its length; linkOfRecords() range-codes the records, joins the parts and adds checksum and
 * base64. decodeLink() undoes these layers from the outside in, then gives decodeRecords() one
 * reader for records and another for draws. Each direction keeps its own Times and ByteModel,
 * whose state must change in the same steps on both sides, or what follows the first difference
 * decodes wrongly.
 */
#include "replay/play_link.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "forms/decimal.h"
#include "replay/script_line.h"

namespace replay {

// The binary form: varints of the text's length, of the events' bytes and of the draws' bytes;
// the draws; the events' bytes range-coded; a CRC-32 of all before it. The events are records,
// each a varint h whose low three bits say what it is:
//   0 a run of ticks of the (h >> 3)th timer of the form, each without draws and at the time
//     foreseen; then a varint of how many;
//   1 one tick of the (h >> 3)th timer; then a varint of its draws and its time;
//   2 a key with h >> 3 draws; then its code (zigzag) and its time;
//   3 `load` with h >> 3 draws; then its time;
//   4 a run of (h >> 3) + 1 keys of one code, without draws and at the previous event's time;
//     then the code (zigzag).
// A time is 0 where the file gives none, else 1 + the zigzag of how far it is from the time
// foreseen: a timer's last tick and its last gap, else the previous event's time. The events'
// draws follow one another among the draws: one the generator made, on the grid of 2^-53, is
// its 53 bits in 7 bytes; any other is 0x80 and the double's 8 bytes. The range coder (that of
// LZMA, bit by bit under the part of a record and the byte before) shrinks the events, which
// repeat; draws do not.

namespace {

// A character's place is its six-bit value, for base64() and unbase64() alike: 'A' is 0, 'a' 26,
// '0' 52, '-' 62 and '_' 63. Reordering would change the meaning of links already made.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Times beyond this are comments to readRecording; no arithmetic on them may overflow.
constexpr std::int64_t kLatestTime = std::int64_t{1} << 40;
// Scaling by a power of two is exact in a double, so a draw on the grid becomes a whole number
// below 2^53, and the division in Bytes::draw() gives back the same double.
constexpr double kGrid = 0x1.0p53;
// A seven-byte draw starts with a byte below 0x20, its number being under 2^53, so this marker
// cannot be mistaken for one.
constexpr std::uint8_t kExactDraw = 0x80;
// A link is far shorter than its text, so a fragment this long is no link of a real play.
constexpr std::size_t kLongestFragment = kLongestLinkText / 2;

// Goes bit by bit, low bit first, without a table. 0u - (crc & 1u) is all ones for a set low bit
// and zero otherwise, so the polynomial is mixed in just for set bits, without a branch.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Makes small distances of either sign into small numbers, which keeps their varints short: 0, -1,
// 1, -2 become 0, 1, 2, 3. The right shift spreads the sign, so a negative value has its doubled
// bits inverted.
std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
// Negating the low bit gives a mask of all zeros or all ones: for 3, the halved value 1 is
// inverted to -2.
std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// What foretells the times, kept alike by the encoder and the decoder.
class Times {
  public:
    // The design's interval serves as a timer's gap until two of its ticks have been timed.
    explicit Times(const forms::FormDesign& design) {
        for (std::size_t row = 0; row < design.elements.size() && row < gap_.size(); ++row) {
            gap_[row] = design.elements[row].interval;
        }
    }
    // Must be asked before happened() is told of the same event. With an interval of 100, a first
    // tick at 50 puts the next at 150; if that one comes at 160, the gap becomes 110 and the third
    // is foreseen at 270.
    std::int64_t foreseen(const RecordedEvent& event) const {
        if (const auto* tick = std::get_if<script::Tick>(&event.event)) {
            const Timer& timer = timers_[tick->timer.row];
            if (timer.last) {
                return *timer.last + gap_[tick->timer.row];
            }
        }
        return previous_;
    }
    // An event without a time changes nothing, so the forecast goes on from the last event that
    // had one.
    void happened(const RecordedEvent& event) {
        if (event.time == RecordedEvent::kNoTime) {
            return;
        }
        if (const auto* tick = std::get_if<script::Tick>(&event.event)) {
            Timer& timer = timers_[tick->timer.row];
            // A first tick has no earlier one to be measured from, so the gap stays as it was.
            if (timer.last) {
                gap_[tick->timer.row] = event.time - *timer.last;
            }
            timer.last = event.time;
        }
        previous_ = event.time;
    }

  private:
    struct Timer {
        std::optional<std::int64_t> last;
    };
    std::array<Timer, 256> timers_{};
    std::array<std::int64_t, 256> gap_{};
    std::int64_t previous_ = 0;
};

// The recording's text as the recorder writes it.
void writeEvent(const forms::FormDesign& design, const RecordedEvent& event, const double* draws,
                std::size_t drawCount, std::string& text) {
    // Encoder and decoder both build their text here, so the length stored in a link and the
    // length reached in decoding count the same bytes.
    if (event.time != RecordedEvent::kNoTime) {
        text += timeComment(event.time);
        text += '\n';
    }
    for (std::size_t i = 0; i < drawCount; ++i) {
        text += "random ";
        text += forms::writeDecimal(draws[i]);
        text += '\n';
    }
    if (std::holds_alternative<script::Load>(event.event)) {
        text += "load";
    } else if (const auto* key = std::get_if<script::Key>(&event.event)) {
        text += "key " + std::to_string(key->code);
    } else {
        text += timerCommand(design, std::get<script::Tick>(event.event).timer);
    }
    text += '\n';
}

// The form's timers, by their place among its elements.
class Timers {
  public:
    // Rows are gathered in rising order, so one design gives a timer the same ordinal in both
    // directions. Decoding with a design whose timers are placed otherwise can name another timer
    // or none.
    explicit Timers(const forms::FormDesign& design) {
        for (std::size_t row = 0; row < design.elements.size() && row < 256; ++row) {
            if (design.elements[row].kind == forms::Kind::Timer) {
                rows_.push_back(static_cast<std::uint8_t>(row));
            }
        }
    }
    // A row that is no timer gives rows_.size(), for which timer() returns nothing.
    std::uint64_t ordinal(std::uint8_t row) const {
        return static_cast<std::uint64_t>(std::find(rows_.begin(), rows_.end(), row) -
                                          rows_.begin());
    }
    std::optional<forms::TimerId> timer(std::uint64_t ordinal) const {
        if (ordinal >= rows_.size()) {
            return std::nullopt;
        }
        return forms::TimerId{rows_[ordinal]};
    }

  private:
    std::vector<std::uint8_t> rows_;
};

// An adaptive binary model of each byte of the records under what it is part of (a header, a
// count, a time...) and the byte before it.
class ByteModel {
  public:
    // Five parts, 256 previous bytes and 256 tree nodes make 327,680 entries of two bytes, so a
    // model takes 640 KiB.
    ByteModel() : probabilities_(kParts * 256 * 256, kHalf) {}
    // The probability of each bit of the next byte, as a tree of its bits so far.
    std::uint16_t* next() { return &probabilities_[(part_ * 256u + last_) * 256u]; }
    // The byte was `byte`: what the next one is part of follows from the records' grammar.
    void was(std::uint8_t byte) {
        last_ = byte;
        // Shifting by 64 or more is undefined, so the later bytes of an overlong varint add
        // nothing to the value.
        if (shift_ < 64) {
            value_ |= static_cast<std::uint64_t>(byte & 0x7F) << shift_;
        }
        shift_ += 7;
        // A set top bit means the varint goes on, and its next byte belongs to the same part.
        if ((byte & 0x80) != 0) {
            return;
        }
        if (part_ == kHeader) {
            // 0: count; 1: draws, time; 2: code, time; 3: time; 4: code.
            static constexpr std::uint8_t kAfter[8][2] = {
                {kCount, kHeader}, {kDraws, kTime},    {kCode, kTime},     {kTime, kHeader},
                {kCode, kHeader},  {kHeader, kHeader}, {kHeader, kHeader}, {kHeader, kHeader}};
            // A header of 17 is 2 << 3 | 1: its low bits pick row 1, so the next varint is
            // modelled as draws and the one after as a time. Kinds 5 to 7 fall back to a header,
            // which keeps the index in bounds for records that decodeRecords() will refuse.
            const auto& after = kAfter[value_ & 7];
            part_ = after[0];
            then_ = after[1];
        } else {
            // With then_ back at kHeader, a new record begins once the one or two fields of this
            // one are over.
            part_ = then_;
            then_ = kHeader;
        }
        value_ = 0;
        shift_ = 0;
    }

    // Probabilities are those of a 0 bit in 2048ths, so this is even odds.
    static constexpr std::uint16_t kHalf = 1024;

  private:
    enum : std::uint8_t { kHeader, kCount, kDraws, kTime, kCode, kParts };
    std::vector<std::uint16_t> probabilities_;
    std::uint8_t part_ = kHeader;
    std::uint8_t last_ = 0;
    std::uint8_t then_ = kHeader;
    std::uint64_t value_ = 0;
    int shift_ = 0;
};

constexpr int kProbabilityBits = 11;
// A bit moves its probability an eighth of the way towards itself: from 1024, a 0 leads to 1152
// and a 1 to 896. As the shift rounds down, values stay within 7 to 2041, so neither bit is left
// without a share of the range.
constexpr int kAdapt = 3;
// With range_ at least this large before a bit is coded, range_ >> kProbabilityBits is at least
// 8192, and the split keeps enough precision.
constexpr std::uint32_t kTop = 1u << 24;

// Narrows an interval that starts at low_ and is range_ wide, one bit at a time, and puts out the
// top byte whenever the interval has become small. The bytes name a number inside the final
// interval, from which RangeDecoder retraces the choices.
class RangeEncoder {
  public:
    void byte(std::uint8_t value) {
        std::uint16_t* p = model_.next();
        // node is a leading 1 followed by the bits so far, high bit first, so each prefix has a
        // probability of its own: after the bits 1 and 0 it is 6.
        unsigned node = 1;
        for (int i = 7; i >= 0; --i) {
            const unsigned bit = (value >> i) & 1u;
            encode(p[node], bit);
            node = node * 2 + bit;
        }
        // The model hears of the byte after its bits are coded, because the decoder can tell its
        // own model only once it knows the whole byte.
        model_.was(value);
    }
    // Five shifts push out the held bytes and the four bytes of low_, so the decoder gets the
    // whole final number. out_ is given away, so this is called once, after the last byte().
    std::vector<std::uint8_t> finish() {
        for (int i = 0; i < 5; ++i) {
            shiftLow();
        }
        return std::move(out_);
    }

  private:
    void encode(std::uint16_t& p, unsigned bit) {
        // A 0 takes the lower part of the interval, in proportion to p, and a 1 the upper part. A
        // well foreseen bit hardly narrows range_ and so costs little output.
        const std::uint32_t bound = (range_ >> kProbabilityBits) * p;
        if (bit == 0) {
            range_ = bound;
            p = static_cast<std::uint16_t>(p + (((1u << kProbabilityBits) - p) >> kAdapt));
        } else {
            low_ += bound;
            range_ -= bound;
            p = static_cast<std::uint16_t>(p - (p >> kAdapt));
        }
        // One shift may not be enough: with range_ at 2^24 and p at 7, a 0 leaves 57,344, and
        // eight bits more make 14,680,064, still below kTop.
        while (range_ < kTop) {
            range_ <<= 8;
            shiftLow();
        }
    }
    void shiftLow() {
        // Bit 32 of low_ is a carry into bytes already shifted out. A top byte of 0xFF without a
        // carry might still pass a later one on, so it is merely counted; in the other cases the
        // bytes held back are settled and can go out.
        if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            std::uint8_t carried = cache_;
            do {
                // A carry raises the held byte by one and wraps each 0xFF behind it to 0x00;
                // without a carry they go out as they are.
                out_.push_back(static_cast<std::uint8_t>(carried + (low_ >> 32)));
                carried = 0xFF;
            } while (--cacheSize_ != 0);
            cache_ = static_cast<std::uint8_t>(low_ >> 24);
        }
        ++cacheSize_;
        // Drops the carry and the top byte, which by now are written, held in cache_ or counted in
        // cacheSize_.
        low_ = (low_ & 0x00FFFFFFu) << 8;
    }

    ByteModel model_;
    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    std::uint8_t cache_ = 0;
    // Counts cache_ itself and the 0xFF bytes waiting behind it.
    std::uint64_t cacheSize_ = 1;
    std::vector<std::uint8_t> out_;
};

// Gives the bytes back one by one, as many as were coded; past the end of its input it reads
// zeros, so that no input, however cut, reads outside it.
class RangeDecoder {
  public:
    RangeDecoder(const std::uint8_t* data, std::size_t size, std::uint64_t bytes)
        : data_(data), size_(size), left_(bytes) {
        // code_ holds four bytes, so the first of the five is shifted out again: it is the
        // encoder's initial cache_, which carries no data.
        for (int i = 0; i < 5; ++i) {
            code_ = (code_ << 8) | input();
        }
    }
    // The coded bytes have no end mark, so the end is known from the count given at construction.
    bool ended() const { return left_ == 0; }
    std::optional<std::uint8_t> byte() {
        if (left_ == 0) {
            return std::nullopt;
        }
        --left_;
        std::uint16_t* p = model_.next();
        unsigned node = 1;
        // Stops after eight bits, when the leading 1 reaches bit 8: the byte 5 leaves node at 261.
        while (node < 256) {
            node = node * 2 + decode(p[node]);
        }
        const auto value = static_cast<std::uint8_t>(node - 256);
        model_.was(value);
        return value;
    }

  private:
    std::uint8_t input() { return at_ < size_ ? data_[at_++] : 0; }
    unsigned decode(std::uint16_t& p) {
        // The split, the adaptation and the rescaling must match RangeEncoder::encode() exactly.
        // code_ is the distance of the coded number from the interval's lower end, so a 1
        // subtracts the bound that the encoder added to low_.
        const std::uint32_t bound = (range_ >> kProbabilityBits) * p;
        unsigned bit = 0;
        if (code_ < bound) {
            range_ = bound;
            p = static_cast<std::uint16_t>(p + (((1u << kProbabilityBits) - p) >> kAdapt));
        } else {
            code_ -= bound;
            range_ -= bound;
            p = static_cast<std::uint16_t>(p - (p >> kAdapt));
            bit = 1;
        }
        while (range_ < kTop) {
            range_ <<= 8;
            code_ = (code_ << 8) | input();
        }
        return bit;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::uint64_t left_;
    ByteModel model_;
    std::uint32_t code_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
};

class Writer {
  public:
    // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02, and 0 is a single zero byte.
    void varint(std::uint64_t value) {
        while (value >= 0x80) {
            bytes.push_back(static_cast<std::uint8_t>(value | 0x80));
            value >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    void draw(double value) {
        const double scaled = value * kGrid;
        // Negative zero passes value >= 0 and lies on the grid, but the whole number 0 would lose
        // its sign; signbit() sends it to the nine-byte form.
        if (value >= 0 && value < 1 && !std::signbit(value) && scaled == std::floor(scaled)) {
            // 0.5 becomes 2^52, written as 0x10 and six zero bytes.
            const auto bits = static_cast<std::uint64_t>(scaled);
            for (int shift = 48; shift >= 0; shift -= 8) {
                bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
            }
            return;
        }
        // The double's own bits are kept, high byte first by shifting, so the link does not depend
        // on the machine's byte order.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        bytes.push_back(kExactDraw);
        for (int shift = 56; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
        }
    }
    std::vector<std::uint8_t> bytes;
};

// Varints from bytes given one by one.
template <typename Bytes>
std::optional<std::uint64_t> readVarint(Bytes& in) {
    std::uint64_t value = 0;
    // At most ten bytes are taken, which keeps the shift at 63 or less. Input that ends early, or
    // whose tenth byte still asks for more, gives nothing.
    for (int shift = 0; shift < 64; shift += 7) {
        const std::optional<std::uint8_t> byte = in.byte();
        if (!byte) {
            return std::nullopt;
        }
        value |= static_cast<std::uint64_t>(*byte & 0x7F) << shift;
        if ((*byte & 0x80) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

// A cursor over bytes it does not own, which must outlive it. byte() lets readVarint() work on it
// as on a RangeDecoder.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::optional<std::uint8_t> byte() {
        if (at_ >= size_) {
            return std::nullopt;
        }
        return data_[at_++];
    }
    std::size_t left() const { return size_ - at_; }
    const std::uint8_t* here() const { return data_ + at_; }
    // Does not check n: the caller compares it with left() first, as decodeLink() does.
    void skip(std::size_t n) { at_ += n; }
    std::optional<double> draw() {
        if (at_ >= size_) {
            return std::nullopt;
        }
        if (data_[at_] == kExactDraw) {
            if (left() < 9) {
                return std::nullopt;
            }
            std::uint64_t bits = 0;
            for (int i = 1; i <= 8; ++i) {
                bits = bits << 8 | data_[at_ + i];
            }
            at_ += 9;
            double value = 0;
            std::memcpy(&value, &bits, sizeof value);
            // Eight raw bytes can spell any double, so the range is tested here; a NaN fails both
            // comparisons.
            return value >= 0 && value < 1 ? std::optional(value) : std::nullopt;
        }
        // A first byte of 0x20 or more would mean a number of 2^53 or more, a draw of at least 1.
        // Refusing it here makes a range test after the division needless.
        if (data_[at_] >= 0x20 || left() < 7) {
            return std::nullopt;
        }
        std::uint64_t bits = 0;
        for (int i = 0; i < 7; ++i) {
            bits = bits << 8 | data_[at_ + i];
        }
        at_ += 7;
        return static_cast<double>(bits) / kGrid;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Three bytes become four characters; a last group of one or two bytes becomes two or three, with
// zeros filling the unused bits. The single byte 0xFF gives the values 63 and 48, "_w".
std::string base64(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = static_cast<std::uint32_t>(bytes[i]) << 16;
        group |= n > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0;
        group |= n > 2 ? bytes[i + 2] : 0;
        // n bytes need n + 1 characters, hence the inclusive bound.
        for (std::size_t k = 0; k <= n; ++k) {
            text += kAlphabet[(group >> (18 - 6 * k)) & 0x3F];
        }
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> unbase64(std::string_view text) {
    std::array<int, 256> value{};
    value.fill(-1);
    for (int i = 0; i < 64; ++i) {
        value[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    // A last group of one character holds six bits, too few for a byte, so base64() never ends
    // that way.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t group = 0;
    int bits = 0;
    for (const char c : text) {
        const int v = value[static_cast<unsigned char>(c)];
        if (v < 0) {
            return std::nullopt;
        }
        // Used bits run off the top of the 32-bit group, which does no harm: just the lowest
        // `bits` of them are still to be read.
        group = (group << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<std::uint8_t>(group >> bits));
        }
    }
    // The bits left over are padding, always zero in a link this makes.
    if ((group & ((1u << bits) - 1)) != 0) {
        return std::nullopt;
    }
    return bytes;
}

LinkError damaged(std::string problem) {
    return {LinkError::Kind::Damaged, std::move(problem)};
}

// The records decoded into the text, which must come out `length` bytes long.
std::optional<LinkError> decodeRecords(const forms::FormDesign& design, RangeDecoder& in,
                                       Bytes& drawBytes, std::size_t length, std::string& text) {
    const Timers timers(design);
    Times times(design);
    std::vector<double> draws;
    // Decodes one event in a fixed order: its time while `times` still stands at the event before,
    // then its draws, then its text, and last happened(). For a run, readTime is false and the
    // foreseen time is taken as it is.
    const auto event = [&](RecordedEvent recorded, std::uint64_t drawCount,
                           bool readTime) -> std::optional<LinkError> {
        if (readTime) {
            const auto time = readVarint(in);
            if (!time) {
                return damaged("an event's time is cut short");
            }
            if (*time != 0) {
                // One is taken off because 0 stands for no time: a tick foreseen at 150 that came
                // at 160 is stored as 21, and 20 unzigzags to 10.
                const std::int64_t offset = unzigzag(*time - 1);
                const std::int64_t foreseen = times.foreseen(recorded);
                // The offset is bounded before it is added, so a huge one cannot overflow the sum.
                if (offset < -kLatestTime || offset > kLatestTime || foreseen + offset < 0 ||
                    foreseen + offset > kLatestTime) {
                    return damaged("an event's time is out of range");
                }
                recorded.time = foreseen + offset;
            }
        } else {
            recorded.time = times.foreseen(recorded);
        }
        // A draw takes at least seven bytes, so a count beyond this cannot be met and is refused
        // before the loop starts.
        if (drawCount > drawBytes.left() / 7) {
            return damaged("an event has more draws than the link holds");
        }
        draws.clear();
        for (std::uint64_t i = 0; i < drawCount; ++i) {
            const auto draw = drawBytes.draw();
            if (!draw) {
                return damaged("a random draw is not one");
            }
            draws.push_back(*draw);
        }
        writeEvent(design, recorded, draws.data(), draws.size(), text);
        // Tested after each event because a few bytes can claim an enormous run; this ends it as
        // soon as the text passes the stated length.
        if (text.size() > length) {
            return damaged("the play is longer than the link says");
        }
        times.happened(recorded);
        return std::nullopt;
    };
    while (!in.ended()) {
        const auto header = readVarint(in);
        if (!header) {
            return damaged("an event is cut short");
        }
        const std::uint64_t rest = *header >> 3;
        std::optional<LinkError> problem;
        switch (*header & 7) {
            case 0: {
                const auto timer = timers.timer(rest);
                const auto count = readVarint(in);
                if (!timer || !count || *count == 0) {
                    return damaged("a run of ticks is not one");
                }
                for (std::uint64_t i = 0; i < *count && !problem; ++i) {
                    problem = event({script::Tick{*timer}}, 0, false);
                }
                break;
            }
            case 1: {
                const auto timer = timers.timer(rest);
                const auto drawCount = readVarint(in);
                if (!timer || !drawCount) {
                    return damaged("a tick is not one");
                }
                problem = event({script::Tick{*timer}}, *drawCount, true);
                break;
            }
            case 2:
            case 4: {
                const auto code = readVarint(in);
                // Compared in 64 bits, before the cast could cut an oversized code down to a valid
                // one.
                if (!code || unzigzag(*code) < std::numeric_limits<std::int16_t>::min() ||
                    unzigzag(*code) > std::numeric_limits<std::int16_t>::max()) {
                    return damaged("a key is not one");
                }
                const script::Key key{static_cast<std::int16_t>(unzigzag(*code))};
                if ((*header & 7) == 2) {
                    problem = event({key}, rest, true);
                    break;
                }
                // rest is one less than the number of keys, so the bound is inclusive: a header of
                // 36 is 4 << 3 | 4, a run of five.
                for (std::uint64_t i = 0; i <= rest && !problem; ++i) {
                    problem = event({key}, 0, false);
                }
                break;
            }
            case 3:
                problem = event({script::Load{}}, rest, true);
                break;
            default:
                return damaged("an event is of no kind");
        }
        if (problem) {
            return problem;
        }
    }
    if (drawBytes.left() != 0) {
        return damaged("the link holds draws of no event");
    }
    // A text that is too long was refused at the event that passed the length, so a difference
    // here means too short.
    if (text.size() != length) {
        return damaged("the play is shorter than the link says");
    }
    return std::nullopt;
}

}  // namespace

bool isLink(std::string_view argument) {
    return argument.starts_with("http://") || argument.starts_with("https://") ||
           argument.starts_with("#");
}

std::string encodeLink(const forms::FormDesign& design, const Recording& recording) {
    const Timers timers(design);
    Writer records;
    Writer draws;
    Times times(design);
    std::string text;
    // drawsEnd is a running total over the recording, so an event's draws begin where those of the
    // event before it end.
    const auto startOf = [&](std::size_t i) {
        return i == 0 ? std::uint32_t{0} : recording.events[i - 1].drawsEnd;
    };
    // An event of a run: no draws, its time the one foreseen.
    const auto plain = [&](std::size_t i) {
        // Depends on `times` standing just before event i, so it holds only once the events before
        // i have been passed to happened().
        const RecordedEvent& e = recording.events[i];
        return e.drawsEnd == startOf(i) && e.time != RecordedEvent::kNoTime &&
               e.time == times.foreseen(e);
    };
    const auto sameEvent = [](const RecordedEvent& a, const RecordedEvent& b) {
        if (const auto* tick = std::get_if<script::Tick>(&a.event)) {
            const auto* other = std::get_if<script::Tick>(&b.event);
            return other && other->timer.row == tick->timer.row;
        }
        if (const auto* key = std::get_if<script::Key>(&a.event)) {
            const auto* other = std::get_if<script::Key>(&b.event);
            return other && other->code == key->code;
        }
        // A load matches nothing, so it is written singly.
        return false;
    };
    for (std::size_t i = 0; i < recording.events.size(); ++i) {
        const RecordedEvent& event = recording.events[i];
        const std::uint32_t drawCount = event.drawsEnd - startOf(i);
        const double* eventDraws = recording.draws.data() + startOf(i);
        const auto* tick = std::get_if<script::Tick>(&event.event);
        const auto* key = std::get_if<script::Key>(&event.event);
        if ((tick || key) && plain(i)) {
            std::size_t end = i;
            // The event at i has just passed these tests, so the run has at least one member.
            // happened() has to be called inside the loop, because plain() judges the next event
            // by the forecast that follows this one.
            while (end < recording.events.size() && sameEvent(event, recording.events[end]) &&
                   plain(end)) {
                writeEvent(design, recording.events[end], nullptr, 0, text);
                times.happened(recording.events[end]);
                ++end;
            }
            const std::uint64_t count = end - i;
            if (tick) {
                // Ticks of the first timer at 150, 250 and 350, each as foreseen, take two record
                // bytes in all: 0 and 3.
                records.varint(timers.ordinal(tick->timer.row) << 3);
                records.varint(count);
            } else {
                // A run is never empty, so its length is stored less one.
                records.varint((count - 1) << 3 | 4);
                records.varint(zigzag(key->code));
            }
            // The for loop's own ++i then lands on end.
            i = end - 1;
            continue;
        }
        writeEvent(design, event, eventDraws, drawCount, text);
        if (tick) {
            records.varint(timers.ordinal(tick->timer.row) << 3 | 1);
            records.varint(drawCount);
        } else if (key) {
            // Widened before the shift, which could push the top bits of a 32-bit count out.
            records.varint(std::uint64_t{drawCount} << 3 | 2);
            records.varint(zigzag(key->code));
        } else {
            records.varint(std::uint64_t{drawCount} << 3 | 3);
        }
        // The added 1 keeps 0 free for an event without a time. The forecast is asked before
        // happened() below changes it.
        records.varint(event.time == RecordedEvent::kNoTime
                           ? 0
                           : zigzag(event.time - times.foreseen(event)) + 1);
        // Draws go to a stream of their own in event order; the counts in the records tell the
        // decoder whose they are.
        for (std::uint32_t d = 0; d < drawCount; ++d) {
            draws.draw(eventDraws[d]);
        }
        times.happened(event);
    }
    return linkOfRecords(text.size(), records.bytes, draws.bytes);
}

std::string linkOfRecords(std::size_t textLength, const std::vector<std::uint8_t>& records,
                          const std::vector<std::uint8_t>& draws) {
    RangeEncoder coder;
    for (const std::uint8_t byte : records) {
        coder.byte(byte);
    }
    Writer whole;
    whole.varint(textLength);
    // This is the number of record bytes before coding, which RangeDecoder needs to know when to
    // stop.
    whole.varint(records.size());
    whole.varint(draws.size());
    // The draws come before the coded records, so the coded length need not be stored: it is
    // whatever lies between the draws and the checksum.
    whole.bytes.insert(whole.bytes.end(), draws.begin(), draws.end());
    const std::vector<std::uint8_t> coded = coder.finish();
    whole.bytes.insert(whole.bytes.end(), coded.begin(), coded.end());
    // Covers the lengths as well as the contents, and is appended high byte first, as decodeLink()
    // puts it together.
    const std::uint32_t crc = crc32(whole.bytes.data(), whole.bytes.size());
    for (int shift = 24; shift >= 0; shift -= 8) {
        whole.bytes.push_back(static_cast<std::uint8_t>(crc >> shift));
    }
    return std::string(kLinkMark) + base64(whole.bytes);
}

std::variant<std::string, RecordingError> encodeLink(const forms::FormDesign& design,
                                                     std::string_view recordingText) {
    auto read = readRecording(design, recordingText);
    if (auto* error = std::get_if<RecordingError>(&read)) {
        return std::move(*error);
    }
    return encodeLink(design, std::get<Recording>(read));
}

std::variant<std::string, LinkError> decodeLink(const forms::FormDesign& design,
                                                std::string_view link) {
    // All up to the first '#' is dropped, so a whole link and a bare fragment meet here. Text with
    // neither '#' nor a web scheme is taken to be the fragment itself.
    if (const std::size_t hash = link.find('#'); hash != std::string_view::npos) {
        link.remove_prefix(hash + 1);
    } else if (link.starts_with("http://") || link.starts_with("https://")) {
        return LinkError{LinkError::Kind::Foreign, "the link holds no play: it has no '#'"};
    }
    // A later form is "L2." and on: said as such, not as damage.
    if (link.size() > 1 && link[0] == 'L' && link[1] >= '2' && link[1] <= '9') {
        return LinkError{LinkError::Kind::Newer, "the link is of a later form (" +
                                                     std::string(link.substr(0, 2)) +
                                                     ") than this Lapkor reads (" +
                                                     std::string(kLinkMark.substr(0, 2)) + ")"};
    }
    if (!link.starts_with(kLinkMark)) {
        return LinkError{
            LinkError::Kind::Foreign,
            "the link holds no play: it does not start with '" + std::string(kLinkMark) + "'"};
    }
    link.remove_prefix(kLinkMark.size());
    // Tested before unbase64() sets aside memory in proportion to the text.
    if (link.size() > kLongestFragment) {
        return LinkError{LinkError::Kind::TooLong, "the link is too long for a play"};
    }
    const auto bytes = unbase64(link);
    if (!bytes) {
        return damaged("the link is not base64");
    }
    // Four bytes are the checksum, so fewer than five hold no content. The size is tested first,
    // as size() - 4 would wrap around on a shorter input.
    if (bytes->size() < 5 ||
        crc32(bytes->data(), bytes->size() - 4) !=
            (std::uint32_t{(*bytes)[bytes->size() - 4]} << 24 |
             std::uint32_t{(*bytes)[bytes->size() - 3]} << 16 |
             std::uint32_t{(*bytes)[bytes->size() - 2]} << 8 | (*bytes)[bytes->size() - 1])) {
        return damaged("the link is cut short or changed: its checksum is wrong");
    }
    // Leaves the checksum out, so none of the readers below can take it for content.
    Bytes in(bytes->data(), bytes->size() - 4);
    const auto length = readVarint(in);
    const auto recordBytes = readVarint(in);
    const auto drawBytes = readVarint(in);
    if (!length || !recordBytes || !drawBytes) {
        return damaged("the link's lengths are cut short");
    }
    // Compared as 64 bits, before the length is cast to std::size_t.
    if (*length > kLongestLinkText) {
        return LinkError{LinkError::Kind::TooLong,
                         "the link claims a play of " + std::to_string(*length) +
                             " bytes, more than the " + std::to_string(kLongestLinkText) +
                             " of the longest recording"};
    }
    // Every record is at least a byte and gives at least five of text ("load\n"); every draw's
    // bytes are in the link.
    if (*recordBytes > *length || *drawBytes > in.left()) {
        return damaged("the link's lengths are not its own");
    }
    // Both readers look into `bytes`, which lives until the return. After the skip, what is left
    // of `in` is the range-coded records.
    Bytes draws(in.here(), static_cast<std::size_t>(*drawBytes));
    in.skip(static_cast<std::size_t>(*drawBytes));
    RangeDecoder records(in.here(), in.left(), *recordBytes);
    std::string text;
    // Claimed is not yet shown: room grows with what the records really hold.
    text.reserve(std::min<std::size_t>(static_cast<std::size_t>(*length), std::size_t{1} << 20));
    if (auto problem =
            decodeRecords(design, records, draws, static_cast<std::size_t>(*length), text)) {
        return std::move(*problem);
    }
    return text;
}

}  // namespace replay
