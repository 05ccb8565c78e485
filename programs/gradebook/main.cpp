// Shows a container of references: the grade book holds
// std::reference_wrapper<Student>, so it owns no student, and a grade given
// through the book reaches the very students that main owns. Prints the book's
// report with puts and printf.
#include <cstdio>
#include <functional>  // std::reference_wrapper, std::ref
#include <string>
#include <vector>

class Student {
public:
    std::string imie;
    std::vector<double> oceny;

    explicit Student(const std::string& imieStudenta) : imie(imieStudenta) {}
};

class Dziennik {
public:
    // Refers to students that live elsewhere; each must outlive the book.
    std::vector<std::reference_wrapper<Student>> studenci;

    // Enters a reference to the student itself, not a copy.
    void dodaj(Student& student) { studenci.push_back(std::ref(student)); }

    // Gives every student in the book the grade, through the book's references.
    void wystawOcene(double ocena) {
        for (Student& student : studenci) {
            student.oceny.push_back(ocena);
        }
    }

    void raport() const {
        std::puts("--- Wszyscy studenci ---");
        // The loop variable is a Student by value: each pass reads its own
        // copy of the referred student, so the report cannot change it.
        for (Student student : studenci) {
            std::printf("Imie %s\n", student.imie.c_str());
            std::puts("Oceny:");
            double suma = 0.0;
            for (double ocena : student.oceny) {
                std::printf("- %0.1f\n", ocena);
                suma += ocena;
            }
            // No guard for a student without grades: 0.0 / 0 is a not-a-number.
            std::printf("Średnia: %0.2f\n", suma / static_cast<double>(student.oceny.size()));
        }
    }
};

int main() {
    Student marvok("Marvok");
    Student kwirenol("Kwirenol");
    Dziennik dziennik;

    dziennik.dodaj(marvok);
    dziennik.dodaj(kwirenol);
    dziennik.wystawOcene(5.0);
    dziennik.raport();
    return 0;
}
