/* The input and output work of the grade programs done with C stdio: the same
 * prompts, a flush before every read (as the tie of std::cin to std::cout
 * does), scanf for the numbers, and the same report in the same bytes. The
 * baseline of the large-input benchmark; it assumes well-formed input. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    int ile = 0;
    fputs("Ile chcesz podać ocen: \n", stdout);
    fflush(stdout);
    if (scanf("%d", &ile) != 1 || ile < 0) {
        ile = 0;
    }
    double* oceny = calloc((size_t)ile + 1, sizeof *oceny);
    if (oceny == NULL) {
        return 1;
    }
    for (int i = 0; i < ile; i++) {
        printf("Podaj ocenę numer %d ", i + 1);
        fflush(stdout);
        if (scanf("%lf", &oceny[i]) != 1) {
            break;
        }
    }

    double najwieksza = 0.0;
    double najmniejsza = 6.0;
    double suma = 0.0;
    for (int i = 0; i < ile; i++) {
        if (oceny[i] > najwieksza) {
            najwieksza = oceny[i];
        }
        if (oceny[i] < najmniejsza) {
            najmniejsza = oceny[i];
        }
        suma += oceny[i];
    }
    double srednia = suma / (double)ile;

    fputs("=== Oceny ===\n", stdout);
    fflush(stdout);
    for (int i = 0; i < ile; i++) {
        printf("%g ", oceny[i]);
    }
    putchar('\n');
    fflush(stdout);
    fputs("=== Informacje ===\n", stdout);
    fflush(stdout);
    printf("Największa ocena: %g\nNajmniejsza ocena: %g\nŚrednia: %g\n%s\n", najwieksza,
           najmniejsza, srednia, srednia > 3.5 ? "Uczeń zaliczył :D" : "Uczeń oblał D:");
    fflush(stdout);
    free(oceny);
    return 0;
}
