/* The input and output work of array_sum done with C stdio: the same prompts,
 * a flush before every read (as the tie of std::cin to std::cout does), scanf
 * for the numbers, and the same sum in the same bytes. The baseline of the
 * large-input benchmark; it assumes well-formed input whose sum fits in int. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    int rozmiar = 0;
    fputs("Podaj rozmiar tablicy: ", stdout);
    fflush(stdout);
    if (scanf("%d", &rozmiar) != 1 || rozmiar < 0) {
        rozmiar = 0;
    }
    int* tablica = calloc((size_t)rozmiar + 1, sizeof *tablica);
    if (tablica == NULL) {
        return 1;
    }
    for (int i = 0; i < rozmiar; i++) {
        printf("Podaj wartość numer: %d: ", i + 1);
        fflush(stdout);
        if (scanf("%d", &tablica[i]) != 1) {
            break;
        }
    }
    long long suma = 0;
    for (int i = 0; i < rozmiar; i++) {
        suma += tablica[i];
    }
    printf("Suma tych liczb to: %d", (int)suma);
    free(tablica);
    return 0;
}
