#include "BinaryPropertyList.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace vantle::plist {

namespace {

constexpr double kSecondsFrom1970To2001 = 978307200.0;
constexpr std::size_t kMaxDepth = 512;
// Shared references let a tiny file describe a huge tree; no list the
// system keeps comes near this many values.
constexpr std::size_t kMaxValues = 4u * 1024u * 1024u;

class Reader {
public:
    explicit Reader(std::string_view bytes)
        : b_(reinterpret_cast<const unsigned char*>(bytes.data())), n_(bytes.size()) {}

    std::optional<Value> run(std::string& problem) {
        if (n_ < 8 + 32) return fail(problem, "binary property list too short");
        const unsigned char* t = b_ + n_ - 32;
        offsetSize_ = t[6];
        refSize_ = t[7];
        std::uint64_t count = be(t + 8, 8), top = be(t + 16, 8), table = be(t + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8)
            return fail(problem, "bad integer sizes in the trailer");
        if (count == 0 || top >= count) return fail(problem, "bad object count");
        if (table < 8 || table > n_ - 32 || count > (n_ - 32 - table) / offsetSize_)
            return fail(problem, "offset table out of bounds");
        count_ = count;
        table_ = table;
        onStack_.assign(count, false);
        Value v;
        if (!object(top, v, 0))
            return fail(problem, problem_.empty() ? "malformed binary property list" : problem_);
        return v;
    }

private:
    std::optional<Value> fail(std::string& problem, const std::string& what) {
        problem = what;
        return std::nullopt;
    }
    bool bad(const char* what) {
        if (problem_.empty()) problem_ = what;
        return false;
    }

    static std::uint64_t be(const unsigned char* p, std::size_t size) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < size; ++i)
            v = (v << 8) | p[i];
        return v;
    }

    // The position of an object, which must lie between the header and the offset table.
    bool offsetOf(std::uint64_t ref, std::size_t& at) {
        if (ref >= count_) return bad("object reference out of range");
        std::uint64_t off = be(b_ + table_ + ref * offsetSize_, offsetSize_);
        if (off < 8 || off >= table_) return bad("object offset out of bounds");
        at = static_cast<std::size_t>(off);
        return true;
    }

    bool need(std::size_t at, std::uint64_t size) {
        return size <= table_ && at <= table_ - size ? true : bad("object runs past its end");
    }

    // The length of a container or text: the marker's low nibble, or an
    // integer object after it when the nibble is 0xF.
    bool length(std::size_t& at, unsigned nibble, std::uint64_t& len) {
        if (nibble != 0xF) {
            len = nibble;
            return true;
        }
        if (!need(at, 1)) return false;
        unsigned char marker = b_[at++];
        if ((marker & 0xF0) != 0x10) return bad("bad length marker");
        std::size_t size = std::size_t{1} << (marker & 0x0F);
        if (size > 8 || !need(at, size)) return bad("bad length");
        len = be(b_ + at, size);
        at += size;
        return true;
    }

    bool ref(std::size_t at, std::uint64_t index, std::uint64_t& out) {
        if (!need(at + index * refSize_, refSize_)) return false;
        out = be(b_ + at + index * refSize_, refSize_);
        return true;
    }

    bool object(std::uint64_t index, Value& out, std::size_t depth) {
        if (depth > kMaxDepth) return bad("property list nested too deeply");
        if (++produced_ > kMaxValues) return bad("property list too large");
        if (index < onStack_.size() && onStack_[index])
            return bad("property list refers to itself");
        std::size_t at = 0;
        if (!offsetOf(index, at)) return false;
        unsigned char marker = b_[at++];
        unsigned kind = marker >> 4, nibble = marker & 0x0F;
        switch (kind) {
        case 0x0:
            if (marker == 0x08 || marker == 0x09) {
                out = Value(marker == 0x09);
                return true;
            }
            return bad("unsupported simple object");
        case 0x1: {
            std::size_t size = std::size_t{1} << nibble;
            if (nibble > 4 || !need(at, size)) return bad("bad integer");
            if (size == 16) {
                // 128-bit integers hold values beyond 64 bits only in their
                // high half; keep the low 64 bits, which carry every value
                // an unsigned 64-bit writer stores this way.
                out = Value(static_cast<std::int64_t>(be(b_ + at + 8, 8)));
            } else {
                // 1, 2 and 4 byte integers are unsigned, 8 byte ones signed:
                // both read right as the same 64 bits.
                out = Value(static_cast<std::int64_t>(be(b_ + at, size)));
            }
            return true;
        }
        case 0x2: {
            if (nibble == 2 && need(at, 4)) {
                std::uint32_t bits = static_cast<std::uint32_t>(be(b_ + at, 4));
                float f;
                std::memcpy(&f, &bits, 4);
                out = Value(static_cast<double>(f));
                return true;
            }
            if (nibble == 3 && need(at, 8)) {
                std::uint64_t bits = be(b_ + at, 8);
                double d;
                std::memcpy(&d, &bits, 8);
                out = Value(d);
                return true;
            }
            return bad("bad real");
        }
        case 0x3: {
            if (marker != 0x33 || !need(at, 8)) return bad("bad date");
            std::uint64_t bits = be(b_ + at, 8);
            double d;
            std::memcpy(&d, &bits, 8);
            if (!std::isfinite(d)) return bad("bad date");
            out = Value(Date{kSecondsFrom1970To2001 + d});
            return true;
        }
        case 0x4: {
            std::uint64_t len = 0;
            if (!length(at, nibble, len) || !need(at, len)) return false;
            out = Value(Data(b_ + at, b_ + at + len));
            return true;
        }
        case 0x5: {
            std::uint64_t len = 0;
            if (!length(at, nibble, len) || !need(at, len)) return false;
            out = Value(std::string(reinterpret_cast<const char*>(b_ + at), len));
            return true;
        }
        case 0x6: {
            std::uint64_t len = 0;
            if (!length(at, nibble, len) || len > table_ / 2 || !need(at, len * 2)) return false;
            out = Value(utf16ToUtf8(b_ + at, static_cast<std::size_t>(len)));
            return true;
        }
        case 0xA:
        case 0xD: {
            std::uint64_t len = 0;
            if (!length(at, nibble, len)) return false;
            std::uint64_t refs = kind == 0xD ? len * 2 : len;
            if (len > table_ || !need(at, refs * refSize_)) return false;
            onStack_[index] = true;
            bool ok = kind == 0xA ? array(at, len, out, depth) : dictionary(at, len, out, depth);
            onStack_[index] = false;
            return ok;
        }
        default:
            return bad("unsupported object type");
        }
    }

    bool array(std::size_t at, std::uint64_t len, Value& out, std::size_t depth) {
        Array items;
        items.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(len, 4096)));
        for (std::uint64_t i = 0; i < len; ++i) {
            std::uint64_t r = 0;
            Value item;
            if (!ref(at, i, r) || !object(r, item, depth + 1)) return false;
            items.push_back(std::move(item));
        }
        out = Value(std::move(items));
        return true;
    }

    bool dictionary(std::size_t at, std::uint64_t len, Value& out, std::size_t depth) {
        Dictionary entries;
        for (std::uint64_t i = 0; i < len; ++i) {
            std::uint64_t kr = 0, vr = 0;
            Value key, item;
            if (!ref(at, i, kr) || !ref(at, len + i, vr) || !object(kr, key, depth + 1))
                return false;
            if (!key.isString()) return bad("dictionary key is not a text");
            if (!object(vr, item, depth + 1)) return false;
            entries.insert_or_assign(*key.string(), std::move(item));
        }
        out = Value(std::move(entries));
        return true;
    }

    static void append(std::string& s, char32_t c) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    static std::string utf16ToUtf8(const unsigned char* p, std::size_t units) {
        std::string s;
        s.reserve(units);
        for (std::size_t i = 0; i < units; ++i) {
            char32_t u = static_cast<char32_t>((p[2 * i] << 8) | p[2 * i + 1]);
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
                char32_t low = static_cast<char32_t>((p[2 * i + 2] << 8) | p[2 * i + 3]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    append(s, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                    ++i;
                    continue;
                }
            }
            // An unpaired surrogate has no UTF-8 form.
            append(s, (u >= 0xD800 && u <= 0xDFFF) ? char32_t{0xFFFD} : u);
        }
        return s;
    }

    const unsigned char* b_;
    std::size_t n_;
    unsigned offsetSize_ = 0, refSize_ = 0;
    std::uint64_t count_ = 0, table_ = 0;
    std::vector<bool> onStack_;
    std::size_t produced_ = 0;
    std::string problem_;
};

} // namespace

bool looksBinary(std::string_view bytes) {
    return bytes.size() >= 8 && bytes.substr(0, 6) == "bplist";
}

std::optional<Value> parseBinary(std::string_view bytes, Error* error) {
    std::string problem;
    std::optional<Value> value = Reader(bytes).run(problem);
    if (!value && error) *error = Error{"vantle.plist", 0, problem, {}};
    return value;
}

} // namespace vantle::plist
