// The screens the native program writes (8-bit RGB PNG, not interlaced) as RGB pixels, and the
// same hash of them that the page test computes of the canvas.

import zlib from "node:zlib";

export function decodePng(bytes) {
  let at = 8;
  let width = 0, height = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[9] !== 2 || body[12] !== 0) throw new Error("not 8-bit RGB");
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * 3;
  const rgb = new Uint8Array(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= 3 ? rgb[y * stride + x - 3] : 0;
      const up = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const upLeft = x >= 3 && y > 0 ? rgb[(y - 1) * stride + x - 3] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rgb[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  return { width, height, rgb };
}

// The hash of the canvas test (page_test.mjs canvasHash) over the same RGB bytes, each
// pixel's alpha left out.
export function pixelHash({ width, height, rgb }) {
  let a = 0x811c9dc5, b = 0x01000193;
  for (let p = 0; p < width * height; ++p) {
    for (let c = 0; c < 3; ++c) {
      const i = p * 4 + c;
      const v = rgb[p * 3 + c];
      a = Math.imul(a ^ v, 0x01000193) >>> 0;
      b = Math.imul(b ^ v ^ (i & 0xff), 0x5bd1e995) >>> 0;
    }
  }
  return `${width}x${height}:${a.toString(16)}:${b.toString(16)}`;
}
