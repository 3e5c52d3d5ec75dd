/* The least a line-by-line converter pays: reads IN in 64 KB blocks, finds
 * every line (ended by LF, or CR LF), and writes each line whole with CR LF to OUT in
 * 64 KB blocks.  It converts nothing, so beside cat it shows what reading,
 * splitting and writing alone cost, before any field is looked at.
 *
 * Usage: line_floor IN OUT      (exit 0, or 1 with a message)
 */
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

enum { kBlock = 65536 };

static char in_buffer[2 * kBlock];
static char out_buffer[kBlock];
static size_t out_used;

static int Flush(int out) {
  size_t done = 0;
  while (done < out_used) {
    ssize_t n = write(out, out_buffer + done, out_used - done);
    if (n < 0) return -1;
    done += (size_t)n;
  }
  out_used = 0;
  return 0;
}

static int Put(int out, const char* text, size_t length) {
  while (length > 0) {
    if (out_used == kBlock && Flush(out) != 0) return -1;
    size_t room = kBlock - out_used, part = length < room ? length : room;
    memcpy(out_buffer + out_used, text, part);
    out_used += part;
    text += part;
    length -= part;
  }
  return 0;
}

static int Fail(void) {
  perror("line_floor");
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: line_floor IN OUT\n");
    return 1;
  }
  int in = open(argv[1], O_RDONLY);
  int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0) return Fail();
  size_t have = 0;
  for (;;) {
    ssize_t n = read(in, in_buffer + have, kBlock);
    if (n < 0) return Fail();
    have += (size_t)n;
    size_t start = 0;
    for (;;) {
      const char* end = memchr(in_buffer + start, '\n', have - start);
      if (end == NULL) break;
      size_t length = (size_t)(end - (in_buffer + start));
      size_t text = length > 0 && end[-1] == '\r' ? length - 1 : length;
      if (Put(out, in_buffer + start, text) != 0 || Put(out, "\r\n", 2) != 0) return Fail();
      start += length + 1;
    }
    /* A line longer than a block is passed on in pieces; a last line
     * without a line end as it stands. */
    if (n == 0 || have - start >= kBlock) {
      if (Put(out, in_buffer + start, have - start) != 0) return Fail();
      start = have;
    }
    memmove(in_buffer, in_buffer + start, have - start);
    have -= start;
    if (n == 0) break;
  }
  if (Flush(out) != 0 || close(out) != 0) return Fail();
  return 0;
}
