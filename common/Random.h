#ifndef RANDOM_H
#define RANDOM_H

// The single random stream of a run: Lehmer's minimal-standard generator
// (multiplier 16807, modulus 2^31 - 1) in Schrage's form, so no intermediate
// value leaves the 32-bit signed range. A seed that is a multiple of the
// modulus gives the state 0, and then every draw is 0.
class Random {
  public:
    static constexpr long IA = 16807;      // multiplier
    static constexpr long IM = 2147483647; // modulus, 2^31 - 1
    static constexpr double AM = 1.0 / IM; // scale from state to the unit interval
    static constexpr long IQ = 127773;     // IM / IA, rounded down
    static constexpr long IR = 2836;       // IM % IA

    explicit Random(const int& value);
    // Advances the state by one step and returns it scaled into (0, 1).
    double next();
    // A random permutation of 0 .. size - 1 (forward Fisher-Yates); the caller
    // releases it with delete[]. Draws size - 1 numbers.
    long* generate_array(const int& size);
    // True when the state is a multiple of the modulus: every draw is then 0.
    bool isDegenerate() const { return seed % IM == 0; }

  private:
    int seed; // current state of the generator

    double ran01(long* idum);
};

// Writes a one-line warning to standard error when the stream will only give 0
// (a seed that is a multiple of the modulus); the run goes on.
void warnOfZeroStream(const Random& rnd, int seed);

#endif
