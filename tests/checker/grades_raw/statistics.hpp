// The statistics of a learner's own grades_raw (integer_average/main.cpp):
// right but for the average, which divides the sum cut to an int by the
// count, an integer division.
#ifndef LEARNER_STATISTICS_HPP
#define LEARNER_STATISTICS_HPP

inline double znajdzMax(double* oceny, int ile) {
    double najwieksza = 0.0;
    for (int i = 0; i < ile; i++) {
        if (oceny[i] > najwieksza) {
            najwieksza = oceny[i];
        }
    }
    return najwieksza;
}

inline double znajdzMin(double* oceny, int ile) {
    double najmniejsza = 6.0;
    for (int i = 0; i < ile; i++) {
        if (oceny[i] < najmniejsza) {
            najmniejsza = oceny[i];
        }
    }
    return najmniejsza;
}

inline double obliczSrednia(double* oceny, int ile) {
    double suma = 0.0;
    for (int i = 0; i < ile; i++) {
        suma += oceny[i];
    }
    if (ile == 0) {
        return suma / ile;  // no grades: 0.0 / 0, a not-a-number, as the project's
    }
    return static_cast<int>(suma) / ile;
}

#endif
