// The grade statistics of both grade programs: the largest grade, the smallest
// grade and the average of the first `ile` grades of an array. Each comes in a
// form for a plain pointer and a form for the owning array handle; the handle
// form hands its pointer to the pointer form, so both give identical bits.
#ifndef GRADES_STATISTICS_HPP
#define GRADES_STATISTICS_HPP

#include <memory>

// Returns the largest grade, but never less than 0.0: the running maximum
// starts at 0.0, and only a strictly greater grade replaces it.
inline double znajdzMax(double* oceny, int ile) {
    double najwieksza = 0.0;
    for (int i = 0; i < ile; i++) {
        if (oceny[i] > najwieksza) {
            najwieksza = oceny[i];
        }
    }
    return najwieksza;
}

// Returns the smallest grade, but never more than 6.0: the running minimum
// starts at 6.0, above any grade, and only a strictly smaller grade replaces it.
inline double znajdzMin(double* oceny, int ile) {
    double najmniejsza = 6.0;
    for (int i = 0; i < ile; i++) {
        if (oceny[i] < najmniejsza) {
            najmniejsza = oceny[i];
        }
    }
    return najmniejsza;
}

// Returns the sum of the grades, added one by one from the first, divided by
// their count. No grades give 0.0 / 0.0, a not-a-number.
inline double obliczSrednia(double* oceny, int ile) {
    double suma = 0.0;
    for (int i = 0; i < ile; i++) {
        suma += oceny[i];
    }
    return suma / static_cast<double>(ile);
}

// The handle forms only read the pointer that the handle holds; the array and
// its ownership stay with the caller.

inline double znajdzMax(std::unique_ptr<double[]>& oceny, int ile) {
    return znajdzMax(oceny.get(), ile);
}

inline double znajdzMin(std::unique_ptr<double[]>& oceny, int ile) {
    return znajdzMin(oceny.get(), ile);
}

inline double obliczSrednia(std::unique_ptr<double[]>& oceny, int ile) {
    return obliczSrednia(oceny.get(), ile);
}

#endif  // GRADES_STATISTICS_HPP
