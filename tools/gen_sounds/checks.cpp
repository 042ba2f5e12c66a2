#include "checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gs {

namespace {

std::string Format(const char* fmt, double a, double b = 0) {
    char line[160];
    std::snprintf(line, sizeof line, fmt, a, b);
    return line;
}

double Rms(const Buffer& b, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i)
        sum += (double(b.left[i]) * b.left[i] + double(b.right[i]) * b.right[i]) / 2;
    return std::sqrt(sum / double(std::max<std::size_t>(count, 1)));
}

// Coefficients of a linear predictor of `order` for x (autocorrelation method,
// Levinson-Durbin): a[0] = 1, and the sum of a[k] x[i-k] is what the predictor
// misses at frame i.
std::vector<double> Predictor(const std::vector<double>& x, std::size_t order) {
    std::vector<double> r(order + 1, 0.0), a(order + 1, 0.0);
    for (std::size_t k = 0; k <= order; ++k)
        for (std::size_t i = k; i < x.size(); ++i)
            r[k] += x[i] * x[i - k];
    r[0] = r[0] * 1.0001 + 1e-12;  // a touch of white noise keeps it stable
    a[0] = 1;
    double err = r[0];
    for (std::size_t i = 1; i <= order; ++i) {
        double acc = r[i];
        for (std::size_t j = 1; j < i; ++j)
            acc += a[j] * r[i - j];
        const double k = -acc / err;
        std::vector<double> next = a;
        for (std::size_t j = 1; j < i; ++j)
            next[j] = a[j] + k * a[i - j];
        next[i] = k;
        a = next;
        err *= 1 - k * k;
    }
    return a;
}

}  // namespace

double SeamRatio(const Buffer& b) {
    // Music is, sample to sample, very predictable: a predictor fitted to the
    // 20 ms before the join misses the samples after it by little, unless the
    // join is broken (a note cut off, a gap, a step). The miss at the join is
    // measured against the misses around it.
    const std::size_t n = b.Frames(), w = kRate / 50;
    constexpr std::size_t kOrder = 16;
    if (n < 4 * w)
        return 1e9;
    double worst = 0;
    for (const std::vector<float>* ch : {&b.left, &b.right}) {
        std::vector<double> around(2 * w), windowed(w);
        for (std::size_t i = 0; i < w; ++i) {
            around[i] = (*ch)[n - w + i];
            around[w + i] = (*ch)[i];
            windowed[i] = around[i] * (0.5 - 0.5 * std::cos(2 * kPi * double(i) / double(w - 1)));
        }
        const std::vector<double> a = Predictor(windowed, kOrder);
        std::vector<double> miss;
        double atJoin = 0;
        for (std::size_t i = kOrder; i < 2 * w; ++i) {
            double e = 0;
            for (std::size_t k = 0; k <= kOrder; ++k)
                e += a[k] * around[i - k];
            if (i == w || i == w + 1)
                atJoin = std::max(atJoin, std::fabs(e));
            else
                miss.push_back(std::fabs(e));
        }
        std::sort(miss.begin(), miss.end());
        const double typical = std::max(miss[miss.size() * 99 / 100], 1e-9);  // the 99th percentile
        worst = std::max(worst, atJoin / typical);
    }
    return worst;
}

std::vector<std::string> CheckSound(const Buffer& b, Kind kind, double ceiling) {
    std::vector<std::string> problems;
    const std::size_t n = b.Frames();
    const double seconds = b.Seconds();
    if (n == 0)
        return {"no samples"};
    const double peak = b.Peak();
    if (peak > ceiling + 1e-6)
        problems.push_back(Format("peak %.3f above the ceiling %.3f", peak, ceiling));
    if (peak < 0.05)
        problems.push_back(Format("nearly silent (peak %.4f)", peak));
    double dcL = 0, dcR = 0;
    for (std::size_t i = 0; i < n; ++i) {
        dcL += b.left[i];
        dcR += b.right[i];
    }
    const double dc = std::max(std::fabs(dcL), std::fabs(dcR)) / double(n);
    if (dc > 0.002)
        problems.push_back(Format("DC offset %.4f", dc));

    if (kind == Kind::Loop) {
        if (seconds < 60)
            problems.push_back(Format("loop of %.1f s, shorter than a minute", seconds));
        // The join must be as smooth as the music either side of it (a sound
        // cut off at the end, a step: well above 0.5; a sound join: under 0.3)...
        const double seam = SeamRatio(b);
        if (seam > 0.5)
            problems.push_back(Format("the loop's end jumps into its start (%.2f times the usual miss near it)", seam));
        // ...and no gap may open there: the level just before the end and just
        // after the start are alike.
        const std::size_t w = kRate / 4;
        const double end = Rms(b, n - w, w), start = Rms(b, 0, w);
        if (end < start / 6 || start < end / 6)
            problems.push_back(Format("level drops across the loop point (%.4f before, %.4f after)", end, start));
        return problems;
    }
    // Played once: starts and ends at silence.
    const double first = std::max(std::fabs(b.left[0]), std::fabs(b.right[0]));
    const double last = std::max(std::fabs(b.left[n - 1]), std::fabs(b.right[n - 1]));
    if (first > 1e-3 || last > 1e-3)
        problems.push_back(Format("does not start and end at silence (%.4f, %.4f)", first, last));
    if (kind == Kind::Effect && (seconds < 0.02 || seconds > 2.0))
        problems.push_back(Format("effect of %.2f s (effects are 0.02-2 s)", seconds));
    if (kind == Kind::Sting && (seconds < 3.0 || seconds > 6.5))
        problems.push_back(Format("sting of %.2f s (stings are 3-6.5 s)", seconds));
    return problems;
}

}  // namespace gs
