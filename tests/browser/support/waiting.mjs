// Waits with a deadline: generous, so that the tests hold on a loaded machine of one CPU,
// and never a fixed sleep.

// The longest any one wait of the tests may take, in milliseconds.
export const kDeadline = 120_000;

// `promise`, or a failure naming `what` when it has not settled within the deadline.
export function deadline(promise, what, milliseconds = kDeadline) {
  let timer;
  const late = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`waited ${milliseconds} ms for ${what}`)),
                       milliseconds);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}
