/*
 * Steps a Lehmer state kept in seed and shuffles with it; each draw moves the state on, so call
 * order decides the results.
 */
#include "Random.h"

#include <cassert>
#include <iostream>

Random::Random(const int& value) : seed(value) {}

double Random::ran01(long* idum) {
    long k = (*idum) / IQ;
    *idum = IA * (*idum - k * IQ) - IR * k;
    // One addition restores the range: state 127773 gives k = 1, then -2836, then 2147480811.
    if (*idum < 0)
        *idum += IM;
    return AM * (*idum);
}

double Random::next() {
    long state = seed;
    double value = ran01(&state);
    seed = static_cast<int>(state);
    return value;
}

long* Random::generate_array(const int& size) {
    long* v = new long[size > 0 ? size : 0];
    for (long i = 0; i < size; i++)
        v[i] = i;
    for (long i = 0; i < size - 1; i++) {
        double r = next();
        // As r < 1, j stays below size - i: size 5, i 2, r 0.7 swaps v[2] with v[4].
        long j = static_cast<long>(r * (size - i));
        assert(i + j < size);
        long help = v[i];
        v[i] = v[i + j];
        v[i + j] = help;
    }
    return v;
}

void warnOfZeroStream(const Random& rnd, int seed) {
    if (rnd.isDegenerate())
        std::cerr << "Warning: seed " << seed
                  << " is a multiple of 2147483647; every random draw will be 0" << std::endl;
}
