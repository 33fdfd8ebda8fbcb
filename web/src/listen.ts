// SPDX-License-Identifier: GPL-3.0-or-later
// "Écouter": the histogram played as tones from its left end to its right in
// under 3 s, each value's pitch rising with its tally, and the value nearest
// the mean marked by a tone of its own, for a reader who cannot see the bars.
// It plays only when asked, and Escape stops it.

// The whole histogram in at most this long; each value at most kStepS.
const kTotalS = 2.7;
const kStepS = 0.12;
// A tally of 0 sounds at kLowHz, the largest two octaves higher.
const kLowHz = 220;
const kOctaves = 2;
const kMeanHz = 1760;

export class Listening {
    private context: AudioContext | null = null;
    private sources: OscillatorNode[] = [];
    private timer = 0;

    constructor() {
        addEventListener("keydown", (e) => {
            if (e.key === "Escape" && this.playing()) this.stop();
        }, true);
    }

    playing(): boolean {
        return this.sources.length > 0;
    }

    // values: the histogram's values in order; tallies: their counts; mean:
    // the run's, marked at the value nearest it.
    play(values: ArrayLike<number>, tallies: ArrayLike<number>, mean: number): void {
        this.stop();
        const n = values.length;
        if (n === 0) return;
        this.context ??= new AudioContext();
        const c = this.context;
        void c.resume();
        let largest = 0;
        for (let i = 0; i < n; ++i) largest = Math.max(largest, tallies[i]);
        let meanAt = 0;
        for (let i = 1; i < n; ++i)
            if (Math.abs(values[i] - mean) < Math.abs(values[meanAt] - mean)) meanAt = i;

        const step = Math.min(kStepS, kTotalS / n);
        const start = c.currentTime + 0.05;
        const end = start + n * step;
        const tone = c.createOscillator();
        tone.type = "sine";
        const gain = c.createGain();
        gain.gain.setValueAtTime(0, c.currentTime);
        gain.gain.linearRampToValueAtTime(0.2, start + 0.02);
        gain.gain.setValueAtTime(0.2, end - 0.03);
        gain.gain.linearRampToValueAtTime(0, end);
        for (let i = 0; i < n; ++i) {
            const share = largest > 0 ? tallies[i] / largest : 0;
            tone.frequency.setValueAtTime(kLowHz * 2 ** (kOctaves * share), start + i * step);
        }
        tone.connect(gain).connect(c.destination);

        const mark = c.createOscillator();
        mark.type = "square";
        mark.frequency.value = kMeanHz;
        const markGain = c.createGain();
        const at = start + meanAt * step;
        const length = Math.max(0.05, Math.min(0.12, step));
        markGain.gain.setValueAtTime(0, c.currentTime);
        markGain.gain.setValueAtTime(0.08, at);
        markGain.gain.setValueAtTime(0, at + length);
        mark.connect(markGain).connect(c.destination);

        this.sources = [tone, mark];
        for (const s of this.sources) {
            s.start(start);
            s.stop(Math.max(end, at + length));
        }
        document.documentElement.dataset.listening = (end - start).toFixed(3);
        this.timer = window.setTimeout(() => this.stop(), (Math.max(end, at + length) - c.currentTime) * 1000 + 50);
    }

    stop(): void {
        clearTimeout(this.timer);
        for (const s of this.sources) {
            try {
                s.stop();
            } catch {
                // Already stopped.
            }
            s.disconnect();
        }
        this.sources = [];
        delete document.documentElement.dataset.listening;
    }
}
