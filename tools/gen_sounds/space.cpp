#include "space.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

namespace gs {

namespace {

// A feedback comb with a one-pole lowpass in its loop (the damping).
class Comb {
public:
    explicit Comb(std::size_t size) : buf_(size, 0.0) {}
    double Step(double in, double feedback, double damp) {
        double out = buf_[pos_];
        store_ = out * (1 - damp) + store_ * damp;
        buf_[pos_] = in + store_ * feedback;
        pos_ = (pos_ + 1) % buf_.size();
        return out;
    }
private:
    std::vector<double> buf_;
    std::size_t pos_ = 0;
    double store_ = 0;
};

class Allpass {
public:
    explicit Allpass(std::size_t size) : buf_(size, 0.0) {}
    double Step(double in) {
        double b = buf_[pos_];
        double out = b - in;
        buf_[pos_] = in + b * 0.5;
        pos_ = (pos_ + 1) % buf_.size();
        return out;
    }
private:
    std::vector<double> buf_;
    std::size_t pos_ = 0;
};

// One channel of the room: eight parallel combs into four allpasses; the right
// channel's delays are a little longer, which is what makes the tail wide.
class Tank {
public:
    explicit Tank(std::size_t spread) {
        for (std::size_t c : kCombs)
            combs_.emplace_back(c + spread);
        for (std::size_t a : kAllpasses)
            allpasses_.emplace_back(a + spread);
    }
    double Step(double in, double feedback, double damp) {
        double out = 0;
        for (Comb& c : combs_)
            out += c.Step(in, feedback, damp);
        for (Allpass& a : allpasses_)
            out = a.Step(out);
        return out;
    }
private:
    static constexpr std::array<std::size_t, 8> kCombs = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr std::array<std::size_t, 4> kAllpasses = {556, 441, 341, 225};
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
};

// Runs a per-frame process over a buffer, as a loop or with a tail. A loop is
// first run over its last `settleOrTailSeconds` (round and round, if it is
// shorter than that) so the process starts the kept pass in the state the
// loop's end leaves it in.
template <typename Step>
Buffer Run(const Buffer& in, bool loop, double settleOrTailSeconds, Step step) {
    const std::size_t n = in.Frames();
    Buffer out;
    if (n == 0)
        return out;
    if (loop) {
        const auto settle = static_cast<std::size_t>(settleOrTailSeconds * kRate);
        for (std::size_t k = 0; k < settle; ++k) {
            const std::size_t i = (n - settle % n + k) % n;
            step(in.left[i], in.right[i]);
        }
        out.Resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            auto [l, r] = step(in.left[i], in.right[i]);
            out.left[i] = static_cast<float>(l);
            out.right[i] = static_cast<float>(r);
        }
    } else {
        const std::size_t total = n + static_cast<std::size_t>(settleOrTailSeconds * kRate);
        out.Resize(total);
        for (std::size_t i = 0; i < total; ++i) {
            double l = i < n ? in.left[i] : 0.0, r = i < n ? in.right[i] : 0.0;
            auto [ol, orr] = step(l, r);
            out.left[i] = static_cast<float>(ol);
            out.right[i] = static_cast<float>(orr);
        }
    }
    return out;
}

// A two-pole (12 dB per octave) filter, one per channel.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    static Biquad Make(double hz, bool high) {
        const double w = 2 * kPi * hz / kRate, q = std::sqrt(0.5);
        const double alpha = std::sin(w) / (2 * q), c = std::cos(w), a0 = 1 + alpha;
        Biquad f;
        if (high) {
            f.b0 = (1 + c) / 2 / a0;
            f.b1 = -(1 + c) / a0;
        } else {
            f.b0 = (1 - c) / 2 / a0;
            f.b1 = (1 - c) / a0;
        }
        f.b2 = f.b0;
        f.a1 = -2 * c / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    }
    double Step(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

void Filter(Buffer& b, double hz, bool high, bool loop) {
    Biquad fl = Biquad::Make(hz, high), fr = fl;
    Buffer out = Run(b, loop, loop ? 1.0 : 0.0, [&](double l, double r) {
        return std::pair<double, double>(fl.Step(l), fr.Step(r));
    });
    out.left.resize(b.Frames());
    out.right.resize(b.Frames());
    b = std::move(out);
}

}  // namespace

Buffer Reverb(const Buffer& send, const Room& room, bool loop, double tailSeconds) {
    const double feedback = 0.7 + 0.28 * std::clamp(room.size, 0.0, 1.0);
    const double damp = 0.4 * std::clamp(room.damp, 0.0, 1.0);
    const double wet1 = 0.5 + 0.5 * room.width, wet2 = 0.5 - 0.5 * room.width;
    constexpr double kInputGain = 0.015;  // the combs add up eight echoes
    const auto predelay = static_cast<std::size_t>(room.predelayMs * kRate / 1000) + 1;
    std::vector<double> delayL(predelay, 0.0), delayR(predelay, 0.0);
    std::size_t dpos = 0;
    Tank tankL(0), tankR(23);
    // A loop first runs over its last 12 s: a room of size 1 rings for many
    // seconds, and its tail must be there when the loop begins again.
    return Run(send, loop, loop ? 12.0 : tailSeconds, [&](double l, double r) {
        double dl = delayL[dpos], dr = delayR[dpos];
        delayL[dpos] = l;
        delayR[dpos] = r;
        dpos = (dpos + 1) % predelay;
        const double in = (dl + dr) * kInputGain;
        const double ol = tankL.Step(in, feedback, damp), orr = tankR.Step(in, feedback, damp);
        return std::pair<double, double>(ol * wet1 + orr * wet2, orr * wet1 + ol * wet2);
    });
}

void Limit(Buffer& b, double ceiling, bool loop) {
    const std::size_t n = b.Frames();
    if (n == 0)
        return;
    // The gain each frame needs on its own.
    std::vector<double> need(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = std::max(std::fabs(b.left[i]), std::fabs(b.right[i]));
        need[i] = a > ceiling ? ceiling / a : 1.0;
    }
    // Outside the buffer: its other end for a loop, silence otherwise.
    auto needAt = [&](long i) {
        const long len = static_cast<long>(n);
        if (loop)
            return need[static_cast<std::size_t>(((i % len) + len) % len)];
        return i < 0 || i >= len ? 1.0 : need[static_cast<std::size_t>(i)];
    };
    // The lowest need within `reach` frames either way, then its average over
    // the same reach: a ramp that is already down where each peak is.
    const long reach = kRate * 3 / 1000;
    std::vector<double> low(n + 2 * static_cast<std::size_t>(reach));
    std::deque<std::pair<long, double>> window;  // rising minima
    for (long i = -2 * reach; i < static_cast<long>(n) + 2 * reach; ++i) {
        const double v = needAt(i + reach);
        while (!window.empty() && window.back().second >= v)
            window.pop_back();
        window.emplace_back(i + reach, v);
        while (window.front().first < i - reach)
            window.pop_front();
        if (i >= -reach && i < static_cast<long>(n) + reach)
            low[static_cast<std::size_t>(i + reach)] = window.front().second;
    }
    std::vector<double> gain(n);
    double sum = 0;
    for (long j = 0; j < 2 * reach + 1; ++j)
        sum += low[static_cast<std::size_t>(j)];
    for (std::size_t i = 0; i < n; ++i) {
        gain[i] = sum / double(2 * reach + 1);
        if (i + 1 < n)
            sum += low[i + 2 * static_cast<std::size_t>(reach) + 1] - low[i];
    }
    // A slow way back up (never above what the ramp allows).
    const double up = 1 - std::exp(-1.0 / (0.08 * kRate));
    double g = 1;
    auto release = [&](std::size_t i) {
        g = std::min(gain[i], g + (1 - g) * up);
        return g;
    };
    if (loop)
        for (std::size_t i = n - std::min<std::size_t>(n, kRate); i < n; ++i)
            release(i);
    for (std::size_t i = 0; i < n; ++i) {
        const double k = std::min(1.0, release(i));
        b.left[i] = static_cast<float>(b.left[i] * k);
        b.right[i] = static_cast<float>(b.right[i] * k);
    }
}

void HighPass(Buffer& b, double hz, bool loop) { Filter(b, hz, true, loop); }

void LowPass(Buffer& b, double hz, bool loop) { Filter(b, hz, false, loop); }

}  // namespace gs
