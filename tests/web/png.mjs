// Reads an 8-bit RGB or RGBA PNG (what Chromium and the game write) into RGBA pixels.
import { readFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';

export function readPng(path) {
  const file = readFileSync(path);
  if (file.readUInt32BE(0) !== 0x89504e47) throw new Error(`${path}: not a PNG`);
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < file.length;) {
    const length = file.readUInt32BE(at), type = file.toString('latin1', at + 4, at + 8);
    const body = file.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace)
        throw new Error(`${path}: only 8-bit RGB or RGBA without interlace is read`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels, rgba = new Uint8Array(width * height * 4);
  let prev = new Uint8Array(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const cur = new Uint8Array(stride);
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      cur[i] = (line[i] + p) & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) rgba[(y * width + x) * 4 + k] = cur[x * channels + k];
      rgba[(y * width + x) * 4 + 3] = channels === 4 ? cur[x * channels + 3] : 255;
    }
    prev = cur;
  }
  return { width, height, rgba };
}

// The picture as a grid of block averages (RGB), which small differences of drawing do not move much.
export function blockMeans(img, columns = 32, rows = 18) {
  const out = [];
  for (let by = 0; by < rows; by++)
    for (let bx = 0; bx < columns; bx++) {
      const x0 = Math.floor(bx * img.width / columns), x1 = Math.floor((bx + 1) * img.width / columns);
      const y0 = Math.floor(by * img.height / rows), y1 = Math.floor((by + 1) * img.height / rows);
      const sum = [0, 0, 0];
      for (let y = y0; y < y1; y++)
        for (let x = x0; x < x1; x++)
          for (let k = 0; k < 3; k++) sum[k] += img.rgba[(y * img.width + x) * 4 + k];
      const n = Math.max(1, (x1 - x0) * (y1 - y0));
      out.push(sum.map((v) => v / n));
    }
  return out;
}

// How far two pictures are apart: the share of blocks whose average colour differs by more than
// `tolerance` (0..255, the largest channel), and the mean difference over all blocks.
export function comparePictures(a, b, tolerance = 40) {
  const ma = blockMeans(a), mb = blockMeans(b);
  let off = 0, total = 0;
  for (let i = 0; i < ma.length; i++) {
    const d = Math.max(...[0, 1, 2].map((k) => Math.abs(ma[i][k] - mb[i][k])));
    total += d;
    if (d > tolerance) off++;
  }
  return { offShare: off / ma.length, meanDiff: total / ma.length };
}

// The spread of block averages: near zero for a blank, black or one-colour picture.
export function spread(img) {
  const m = blockMeans(img).map((c) => (c[0] + c[1] + c[2]) / 3);
  const mean = m.reduce((s, v) => s + v, 0) / m.length;
  return Math.sqrt(m.reduce((s, v) => s + (v - mean) ** 2, 0) / m.length);
}
