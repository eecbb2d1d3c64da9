// Screenshots as pixels, and how far two pictures are apart.
'use strict';
const { PNG } = require('pngjs');

const read = (bytes) => PNG.sync.read(bytes);

// The share of pixels of `a` and `b` (same size) whose channels all lie within `tolerance`,
// inside `box` ({left, right, top, bottom}) or the whole picture.
function sameShare(a, b, tolerance, box = { left: 0, top: 0, right: a.width, bottom: a.height }) {
  if (a.width !== b.width || a.height !== b.height) throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  let same = 0;
  let all = 0;
  for (let y = box.top; y < box.bottom; ++y) {
    for (let x = box.left; x < box.right; ++x) {
      const i = (y * a.width + x) * 4;
      const d = Math.max(Math.abs(a.data[i] - b.data[i]), Math.abs(a.data[i + 1] - b.data[i + 1]), Math.abs(a.data[i + 2] - b.data[i + 2]));
      same += d <= tolerance;
      all += 1;
    }
  }
  return same / all;
}

module.exports = { read, sameShare };
