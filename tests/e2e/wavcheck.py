"""Reads the WAV files of --audio-out runs for the end-to-end scripts.

A headless run mixes exactly 735 sample frames (44100 / 60) per frame of the
virtual clock, so a sample's frame is its index / 735 from the first frame
that was pumped.

    wavcheck.py tone FILE HZ MS [RAMP]   write a mono sine of HZ for MS ms, RAMP ms soft
                                         ends (default 0: a loop without seam)
    wavcheck.py onset FILE               first frame with sound in it
    wavcheck.py bursts FILE              number of separate bursts of sound
    wavcheck.py fade FILE HZ_OLD HZ_NEW  frames over which HZ_OLD gives way to HZ_NEW
    wavcheck.py peak FILE                largest sample as a fraction of full scale
"""
import math
import struct
import sys
import wave

FRAME = 735  # samples of one frame at 60 frames per second


def read(path):
    with wave.open(path, "rb") as w:
        assert w.getsampwidth() == 2 and w.getframerate() == 44100, "16-bit 44100 Hz expected"
        ch = w.getnchannels()
        raw = w.readframes(w.getnframes())
    data = struct.unpack("<%dh" % (len(raw) // 2), raw)
    # The left channel is enough: the mixer's sounds are centred.
    return [v / 32768.0 for v in data[::ch]]


def tone(path, hz, ms, ramp_ms):
    n = int(44100 * ms / 1000)
    ramp = max(1, int(44100 * ramp_ms / 1000))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(44100)
        frames = bytearray()
        for i in range(n):
            g = min(1.0, i / ramp, (n - 1 - i) / ramp) if ramp_ms else 1.0
            frames += struct.pack("<h", int(12000 * g * math.sin(2 * math.pi * hz * i / 44100)))
        w.writeframes(bytes(frames))


def level(samples, start, hz):
    """Amplitude of the HZ component over one frame from `start` (Goertzel)."""
    block = samples[start:start + FRAME]
    if len(block) < FRAME:
        return 0.0
    k = 2 * math.cos(2 * math.pi * hz / 44100)
    s1 = s2 = 0.0
    for x in block:
        s1, s2 = x + k * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - k * s1 * s2
    return 2 * math.sqrt(max(power, 0.0)) / FRAME


def onset(samples, threshold=1e-3):
    for i, x in enumerate(samples):
        if abs(x) > threshold:
            return i
    return None


def main():
    cmd, path = sys.argv[1], sys.argv[2]
    if cmd == "tone":
        tone(path, float(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]) if len(sys.argv) > 5 else 0)
        return
    s = read(path)
    if cmd == "onset":
        i = onset(s)
        print("none" if i is None else "%.2f" % (i / FRAME))
    elif cmd == "bursts":
        count, quiet = 0, 10 ** 9
        for x in s:
            if abs(x) > 1e-3:
                if quiet > 200:  # 4.5 ms of silence between two bursts
                    count += 1
                quiet = 0
            else:
                quiet += 1
        print(count)
    elif cmd == "fade":
        old_hz, new_hz = float(sys.argv[3]), float(sys.argv[4])
        frames = len(s) // FRAME
        new = [level(s, f * FRAME, new_hz) for f in range(frames)]
        old = [level(s, f * FRAME, old_hz) for f in range(frames)]
        peak_new = max(new)
        start = next(f for f in range(frames) if new[f] > 0.02 * peak_new)
        full_new = next(f for f in range(start, frames) if new[f] > 0.97 * peak_new)
        old_before = old[start - 1]
        gone = next(f for f in range(start, frames) if old[f] < 0.02 * old_before)
        print("start %d old %.3f new_full_after %d old_gone_after %d" % (
            start, old_before, full_new - start, gone - start))
    elif cmd == "peak":
        print("%.4f" % max(abs(x) for x in s))


if __name__ == "__main__":
    main()
