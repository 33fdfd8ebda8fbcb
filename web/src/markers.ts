// SPDX-License-Identifier: GPL-3.0-or-later
// Markers drawn by stamping: each marker's picture is drawn once, at the
// canvas's pixel ratio, into a small sprite; every point then copies that
// sprite into one ImageData the size of the plot area, which goes onto the
// chart with a single drawImage. uPlot's own points draw one arc per point,
// twenty times slower for 60000 of them.

import type uPlot from "uplot";

export interface MarkerStyle {
    shape: "circle" | "square";
    size: number; // CSS px, the marker's outer width
    fill: string;
    stroke: string | null; // a one-pixel outline, or none
}

interface Sprite {
    width: number; // device px, square
    // Its pixels that are not transparent: where (dx, dy from the sprite's
    // corner) and what (non-premultiplied RGBA packed as ImageData's bytes
    // read as a little-endian 32-bit word).
    dx: Int32Array;
    dy: Int32Array;
    rgba: Uint32Array;
    // The same pixels as offsets into an image rows wide, for a marker
    // that lies wholly inside it.
    offsets: Int32Array;
    rows: number;
}

const sprites = new Map<string, Sprite>();

// Sub-pixel positions are kept to a quarter of a device pixel: each marker
// has a sprite for each of the 4 x 4 offsets, as a path drawn there would be.
const kPhases = 4;

// The marker's picture with its centre at (phaseX, phaseY) / kPhases of a
// pixel right of and below the sprite's middle, drawn by the canvas itself so
// that its edges are antialiased as a path's would be.
function spriteOf(style: MarkerStyle, ratio: number, phaseX: number, phaseY: number): Sprite {
    const key = JSON.stringify([style, ratio, phaseX, phaseY]);
    const cached = sprites.get(key);
    if (cached) return cached;
    const width = Math.ceil(style.size * ratio) + 3;
    const canvas = document.createElement("canvas");
    canvas.width = canvas.height = width;
    const ctx = canvas.getContext("2d", { willReadFrequently: true })!;
    const cx = Math.floor(width / 2) + phaseX / kPhases;
    const cy = Math.floor(width / 2) + phaseY / kPhases;
    const outline = style.stroke ? ratio : 0;
    const half = (style.size * ratio) / 2 - outline / 2;
    ctx.beginPath();
    if (style.shape === "circle") ctx.arc(cx, cy, half, 0, 2 * Math.PI);
    else ctx.rect(cx - half, cy - half, 2 * half, 2 * half);
    ctx.fillStyle = style.fill;
    ctx.fill();
    if (style.stroke) {
        ctx.lineWidth = outline;
        ctx.strokeStyle = style.stroke;
        ctx.stroke();
    }
    const data = new Uint32Array(ctx.getImageData(0, 0, width, width).data.buffer);
    const dx: number[] = [];
    const dy: number[] = [];
    const rgba: number[] = [];
    for (let y = 0; y < width; ++y)
        for (let x = 0; x < width; ++x)
            if (data[y * width + x] >>> 24 !== 0) {
                dx.push(x);
                dy.push(y);
                rgba.push(data[y * width + x]);
            }
    const sprite = { width, dx: Int32Array.from(dx), dy: Int32Array.from(dy), rgba: Uint32Array.from(rgba),
        offsets: new Int32Array(0), rows: 0 };
    sprites.set(key, sprite);
    return sprite;
}

// The sprites of a marker for every phase, [phaseY * kPhases + phaseX].
function spritesOf(style: MarkerStyle, ratio: number): Sprite[] {
    const all: Sprite[] = [];
    for (let py = 0; py < kPhases; ++py)
        for (let px = 0; px < kPhases; ++px) all.push(spriteOf(style, ratio, px, py));
    return all;
}

// Whether every pixel of the sprites has the same colour, whatever its opacity.
function oneColourOf(phased: Sprite[]): boolean {
    const colour = (phased[0].rgba[0] ?? 0) & 0xffffff;
    return phased.every((p) => p.rgba.every((c) => (c & 0xffffff) === colour));
}

// Composites the pixel src onto the image's pixel d, both seen as 32-bit
// words (source over, non-premultiplied).
function compose(image: Uint32Array, d: number, src: number): void {
    const dst = image[d];
    const a = src >>> 24;
    const da = dst >>> 24;
    if (da === 0 || a === 255) {
        image[d] = src;
    } else if ((dst & 0xffffff) === (src & 0xffffff)) {
        // Markers of one colour cover as one filled outline would:
        // overlapping edges do not darken each other.
        if (a > da) image[d] = src;
    } else {
        const sa = a / 255;
        const ba = (da / 255) * (1 - sa);
        const oa = sa + ba;
        const r = ((src & 0xff) * sa + (dst & 0xff) * ba) / oa;
        const g = (((src >>> 8) & 0xff) * sa + ((dst >>> 8) & 0xff) * ba) / oa;
        const b = (((src >>> 16) & 0xff) * sa + ((dst >>> 16) & 0xff) * ba) / oa;
        image[d] = ((Math.round(oa * 255) << 24) | (Math.round(b) << 16) |
            (Math.round(g) << 8) | Math.round(r)) >>> 0;
    }
}

// Composites the sprite of the right phase into the image, seen as 32-bit
// words, with its centre at (cx, cy), device px relative to the image;
// clipped to the image. oneColour: every pixel of the sprites and of the
// image so far is of one colour, or transparent.
function stamp(image: Uint32Array, iw: number, ih: number, phased: Sprite[], cx: number,
    cy: number, oneColour: boolean): void {
    const w = phased[0].width;
    const mid = Math.floor(w / 2);
    // Whole pixel and quarter: cx = x0 + mid + qx / kPhases.
    const qxAll = Math.round(cx * kPhases) - mid * kPhases;
    const qyAll = Math.round(cy * kPhases) - mid * kPhases;
    const x0 = Math.floor(qxAll / kPhases);
    const y0 = Math.floor(qyAll / kPhases);
    const sprite = phased[(qyAll - y0 * kPhases) * kPhases + (qxAll - x0 * kPhases)];
    const { rgba } = sprite;
    if (x0 >= 0 && y0 >= 0 && x0 + w <= iw && y0 + w <= ih) {
        if (sprite.rows !== iw) {
            sprite.offsets = sprite.dy.map((y, k) => y * iw + sprite.dx[k]);
            sprite.rows = iw;
        }
        const base = y0 * iw + x0;
        const { offsets } = sprite;
        if (oneColour) {
            // Over pixels of its own colour or none, a pixel covers as the
            // more opaque of the two: compose's outcome, for less work.
            for (let k = 0; k < rgba.length; ++k) {
                const d = base + offsets[k];
                if (rgba[k] >>> 24 > image[d] >>> 24) image[d] = rgba[k];
            }
        } else {
            for (let k = 0; k < rgba.length; ++k) compose(image, base + offsets[k], rgba[k]);
        }
        return;
    }
    const { dx, dy } = sprite;
    for (let k = 0; k < rgba.length; ++k) {
        const x = x0 + dx[k];
        const y = y0 + dy[k];
        if (x < 0 || y < 0 || x >= iw || y >= ih) continue;
        compose(image, y * iw + x, rgba[k]);
    }
}

export interface MarkerLayer {
    series: number; // index in uPlot's series
    style: MarkerStyle;
}

// A uPlot plugin that draws the given series as stamped markers, after
// uPlot has drawn its own series and before the cursor. When appended() says
// that the data is the previously drawn data with points added at its end,
// and one layer is drawn over the same scales and plot area as before, only
// the new points are stamped onto the kept image: the same pixels as
// stamping them all again, for the cost of the new ones (a live run adds a
// few points a frame to tens of thousands).
export function markerPlugin(layers: () => MarkerLayer[], appended: () => boolean = () => false):
    uPlot.Plugin {
    let scratch: CanvasRenderingContext2D | null = null;
    let image: ImageData | null = null;
    // What the kept image holds: the points stamped and the view they were stamped in.
    let stamped = 0;
    let view = "";
    return {
        hooks: {
            draw: [
                (u: uPlot) => {
                    const active = layers().filter((l) => u.series[l.series]?.show !== false);
                    if (active.length === 0) return;
                    const { left, top, width, height } = u.bbox;
                    if (width <= 0 || height <= 0) return;
                    const ratio = u.ctx.canvas.width / u.width || 1;
                    // A margin in which markers centred just outside the plot
                    // area still leave their inner part.
                    const pad = Math.ceil(
                        (Math.max(...active.map((l) => l.style.size)) * ratio) / 2 + 1,
                    );
                    const iw = Math.ceil(width) + 2 * pad;
                    const ih = Math.ceil(height) + 2 * pad;
                    if (!image || image.width !== iw || image.height !== ih) {
                        image = new ImageData(iw, ih);
                        scratch = null;
                    }
                    const words = new Uint32Array(image.data.buffer);
                    const xs = u.scales.x;
                    const ys = u.scales.y;
                    const xdata = u.data[0] as ArrayLike<number>;
                    const seen = JSON.stringify([xs.min, xs.max, ys.min, ys.max, left, top, width,
                        height, ratio, active]);
                    const from = appended() && active.length === 1 && seen === view &&
                        stamped <= xdata.length ? stamped : 0;
                    if (from === 0) words.fill(0);
                    view = seen;
                    stamped = xdata.length;
                    if (xs.min == null || xs.max == null || ys.min == null || ys.max == null) {
                        view = "";
                        return;
                    }
                    const kx = width / (xs.max - xs.min);
                    const ky = height / (ys.max - ys.min);
                    const ox = pad - xs.min * kx;
                    const oy = pad + height + ys.min * ky;
                    let drawn = from > 0;
                    for (const layer of active) {
                        const sprite = spritesOf(layer.style, ratio);
                        const oneColour = active.length === 1 && oneColourOf(sprite);
                        const ydata = u.data[layer.series] as ArrayLike<number | null>;
                        const reach = sprite[0].width;
                        for (let i = from; i < xdata.length; ++i) {
                            const y = ydata[i];
                            if (y == null) continue;
                            const px = ox + xdata[i] * kx;
                            const py = oy - y * ky;
                            if (px < -reach || px > iw + reach || py < -reach || py > ih + reach)
                                continue;
                            stamp(words, iw, ih, sprite, px, py, oneColour);
                            drawn = true;
                        }
                    }
                    // An empty image leaves the plot area as it is.
                    if (!drawn) return;
                    const ctx = u.ctx;
                    if (!scratch) {
                        const canvas = document.createElement("canvas");
                        canvas.width = iw;
                        canvas.height = ih;
                        scratch = canvas.getContext("2d")!;
                    }
                    scratch.putImageData(image, 0, 0);
                    ctx.save();
                    // Clipped to the plot area, as uPlot clips its series.
                    ctx.beginPath();
                    ctx.rect(left, top, width, height);
                    ctx.clip();
                    ctx.drawImage(scratch.canvas, left - pad, top - pad);
                    ctx.restore();
                },
            ],
        },
    };
}
