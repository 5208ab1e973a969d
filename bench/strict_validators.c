/* The floor the validators are measured against: hand-written strict byte loops over the
   same formats, each byte looked at once through a 1 MiB buffer, exit 42 when valid and
   43 when not, with no message. `strict_validators integers < file` takes `n`, then n
   integers from -10^9 to 10^9 on one line; `strict_validators roads < file` the roads
   format (n m, m lines u v w, a name, p with two decimals). */
#include <stdint.h>
#include <string.h>
#include <unistd.h>

static unsigned char buffer[1 << 20];
static size_t have, at;
static int ended;

static int peek(void) {
    if (at == have) {
        if (ended) return -1;
        ssize_t got = read(0, buffer, sizeof buffer);
        if (got <= 0) {
            ended = 1;
            return -1;
        }
        have = (size_t)got;
        at = 0;
    }
    return buffer[at];
}

static void reject(void) { _exit(43); }

static void expect(int byte) {
    if (peek() != byte) reject();
    ++at;
}

/* -?(0|[1-9][0-9]*) within [low, high]. */
static int64_t integer(int64_t low, int64_t high) {
    int negative = 0;
    if (peek() == '-') negative = 1, ++at;
    int c = peek();
    if (c < '0' || c > '9') reject();
    uint64_t value = 0;
    int digits = 0;
    if (c == '0') {
        ++at;
        if (negative) reject();
        c = peek();
        if (c >= '0' && c <= '9') reject();
    } else {
        while ((c = peek()) >= '0' && c <= '9') {
            if (++digits > 18) reject();
            value = value * 10 + (uint64_t)(c - '0');
            ++at;
        }
    }
    int64_t v = negative ? -(int64_t)value : (int64_t)value;
    if (v < low || v > high) reject();
    return v;
}

static void integers(void) {
    int64_t n = integer(1, 10000000);
    expect('\n');
    for (int64_t k = 0; k < n; ++k) {
        if (k > 0) expect(' ');
        integer(-1000000000, 1000000000);
    }
    expect('\n');
}

static void roads(void) {
    int64_t n = integer(2, 1000000);
    expect(' ');
    int64_t m = integer(1, 1000000);
    expect('\n');
    for (int64_t i = 0; i < m; ++i) {
        int64_t u = integer(1, n);
        expect(' ');
        int64_t v = integer(1, n);
        if (u == v) reject();
        expect(' ');
        integer(1, 1000000000);
        expect('\n');
    }
    int length = 0;
    for (int c; (c = peek()) >= 'a' && c <= 'z'; ++at) ++length;
    if (length < 1 || length > 20) reject();
    expect('\n');
    int whole = peek();
    if (whole != '0' && whole != '1') reject();
    ++at;
    expect('.');
    int d1 = peek();
    if (d1 < '0' || d1 > '9') reject();
    ++at;
    int d2 = peek();
    if (d2 < '0' || d2 > '9') reject();
    ++at;
    if (whole == '1' && (d1 != '0' || d2 != '0')) reject();
    expect('\n');
}

int main(int argc, char** argv) {
    if (argc != 2) return 1;
    if (strcmp(argv[1], "integers") == 0)
        integers();
    else if (strcmp(argv[1], "roads") == 0)
        roads();
    else
        return 1;
    if (peek() != -1) reject();
    return 42;
}
