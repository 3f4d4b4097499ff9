<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>ChartView</name>
    <message>
        <source>Grade a class to see this chart.</source>
        <translation>Oceń klasę, aby zobaczyć ten wykres.</translation>
    </message>
    <message>
        <source>Question %1</source>
        <translation>Pytanie %1</translation>
    </message>
</context>
<context>
    <name>ClassPage</name>
    <message>
        <source>Open a test, then grade a class from its answers CSV (File &gt; Grade a Class, Ctrl+G).</source>
        <translation>Otwórz test, a potem oceń klasę z pliku CSV z odpowiedziami (Plik &gt; Oceń klasę, Ctrl+G).</translation>
    </message>
    <message>
        <source>Class summary</source>
        <translation>Podsumowanie klasy</translation>
    </message>
    <message>
        <source>Class</source>
        <translation>Klasa</translation>
    </message>
    <message>
        <source>Gradebook</source>
        <translation>Dziennik ocen</translation>
    </message>
    <message>
        <source>Rows left out</source>
        <translation>Pominięte wiersze</translation>
    </message>
    <message>
        <source>Rows &amp;left out of the grading (file:line: why):</source>
        <translation>Wiersze &amp;pominięte w ocenianiu (plik:wiersz: powód):</translation>
    </message>
    <message>
        <source>Set against the roster</source>
        <translation>Porównanie z listą uczniów</translation>
    </message>
    <message>
        <source>Roster fi&amp;ndings: absent, not on it, two sheets (select the sheet that counts):</source>
        <translation>Wyniki porównania z &amp;listą: nieobecni, spoza listy, dwa arkusze (zaznacz arkusz, który się liczy):</translation>
    </message>
    <message>
        <source>Co&amp;unt This Sheet</source>
        <translation>&amp;Licz ten arkusz</translation>
    </message>
    <message>
        <source>Count this sheet</source>
        <translation>Licz ten arkusz</translation>
    </message>
    <message>
        <source>Of the student&apos;s sheets, the selected one counts; the others are left out.</source>
        <translation>Z arkuszy ucznia liczy się zaznaczony; pozostałe są pomijane.</translation>
    </message>
    <message>
        <source>Charts</source>
        <translation>Wykresy</translation>
    </message>
    <message>
        <source>Score histogram</source>
        <translation>Histogram wyników</translation>
    </message>
    <message>
        <source>Facility and discrimination</source>
        <translation>Łatwość i moc różnicująca</translation>
    </message>
    <message>
        <source>Options chosen</source>
        <translation>Wybrane odpowiedzi</translation>
    </message>
    <message>
        <source>Scores</source>
        <translation>Wyniki</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>Pytania</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Odpowiedzi</translation>
    </message>
    <message>
        <source>&amp;Versions printed:</source>
        <translation>&amp;Wydrukowane wersje:</translation>
    </message>
    <message>
        <source>Versions printed</source>
        <translation>Wydrukowane wersje</translation>
    </message>
    <message>
        <source>1 (the test&apos;s own order)</source>
        <translation>1 (kolejność samego testu)</translation>
    </message>
    <message>
        <source>With versions 1 to N, a row of any other version is left out.</source>
        <translation>Przy wersjach od 1 do N wiersz każdej innej wersji jest pomijany.</translation>
    </message>
    <message>
        <source>Answers are in each version&apos;s &amp;printed order</source>
        <translation>Odpowiedzi są w kolejności &amp;wydruku każdej wersji</translation>
    </message>
    <message>
        <source>Answers are in each version&apos;s printed order</source>
        <translation>Odpowiedzi są w kolejności wydruku każdej wersji</translation>
    </message>
    <message>
        <source>Tick when the answers were typed as each version printed the questions; they are put back into the test&apos;s own order.</source>
        <translation>Zaznacz, gdy odpowiedzi wpisano w kolejności pytań z wydruku każdej wersji; zostaną przywrócone do kolejności samego testu.</translation>
    </message>
    <message>
        <source>S&amp;eed:</source>
        <translation>&amp;Ziarno:</translation>
    </message>
    <message>
        <source>Seed of the versions</source>
        <translation>Ziarno wersji</translation>
    </message>
    <message>
        <source>taken from the test</source>
        <translation>wzięte z testu</translation>
    </message>
    <message>
        <source>&amp;Questions (a likely wrong key is flagged):</source>
        <translation>&amp;Pytania (prawdopodobnie błędny klucz jest oznaczony):</translation>
    </message>
    <message>
        <source>Fi&amp;x the Key...</source>
        <translation>&amp;Popraw klucz...</translation>
    </message>
    <message>
        <source>Fix the key</source>
        <translation>Popraw klucz</translation>
    </message>
    <message>
        <source>Accept other letters, drop the question, give everyone credit; points, penalty and pass mark</source>
        <translation>Uznaj inne litery, usuń pytanie, zalicz je wszystkim; punkty, kara i próg zaliczenia</translation>
    </message>
    <message>
        <source>Roster</source>
        <translation>Lista uczniów</translation>
    </message>
    <message>
        <source>R&amp;oster...</source>
        <translation>&amp;Lista uczniów...</translation>
    </message>
    <message>
        <source>Choose the roster</source>
        <translation>Wybierz listę uczniów</translation>
    </message>
    <message>
        <source>Set the class against a roster (name, student ID): absent students, IDs not on it, students with two sheets</source>
        <translation>Porównaj klasę z listą uczniów (imię i nazwisko, identyfikator): nieobecni, identyfikatory spoza listy, uczniowie z dwoma arkuszami</translation>
    </message>
    <message>
        <source>T&amp;ype a Row...</source>
        <translation>&amp;Wpisz wiersz...</translation>
    </message>
    <message>
        <source>Type a row</source>
        <translation>Wpisz wiersz</translation>
    </message>
    <message>
        <source>Type the answers of a sheet that could not be scanned</source>
        <translation>Wpisz odpowiedzi z arkusza, którego nie dało się zeskanować</translation>
    </message>
    <message>
        <source>Roster: %1</source>
        <translation>Lista uczniów: %1</translation>
    </message>
    <message>
        <source>Roster: none</source>
        <translation>Lista uczniów: brak</translation>
    </message>
    <message>
        <source>Q%1: dropped</source>
        <translation>P%1: usunięte</translation>
    </message>
    <message>
        <source>Q%1: credit for all</source>
        <translation>P%1: zaliczone wszystkim</translation>
    </message>
    <message>
        <source>no key</source>
        <translation>brak klucza</translation>
    </message>
    <message>
        <source>Q%1: %2, %3 right</source>
        <translation>P%1: %2, %3 dobrze</translation>
    </message>
    <message>
        <source>: key likely wrong</source>
        <translation>: klucz prawdopodobnie błędny</translation>
    </message>
    <message>
        <source>Q%1</source>
        <translation>P%1</translation>
    </message>
    <message>
        <source> (decided)</source>
        <translation> (rozstrzygnięte)</translation>
    </message>
    <message>
        <source>, %1 points</source>
        <translation>, punkty: %1</translation>
    </message>
    <message>
        <source>Absent: %1 (%2), no sheet</source>
        <translation>Nieobecny: %1 (%2), brak arkusza</translation>
    </message>
    <message>
        <source>Not on the roster: %1%2, line %3</source>
        <translation>Spoza listy: %1%2, wiersz %3</translation>
    </message>
    <message>
        <source>%1 has %2:</source>
        <translation>%1 ma %2:</translation>
    </message>
    <message>
        <source>%1 (%2) has %3:</source>
        <translation>%1 (%2) ma %3:</translation>
    </message>
    <message>
        <source>    line %1: counts</source>
        <translation>    wiersz %1: liczy się</translation>
    </message>
    <message>
        <source>    line %1: left out</source>
        <translation>    wiersz %1: pominięty</translation>
    </message>
    <message>
        <source> graded</source>
        <translation> ocenionych</translation>
    </message>
    <message>
        <source> left out</source>
        <translation> pominiętych</translation>
    </message>
    <message>
        <source>. Mean %1 of %2 right, median %3, standard deviation %4.</source>
        <translation>. Średnio %1 z %2 dobrze, mediana %3, odchylenie standardowe %4.</translation>
    </message>
    <message>
        <source> KR-20 %1</source>
        <translation> KR-20 %1</translation>
    </message>
    <message>
        <source> Points: mean %1 of %2</source>
        <translation> Punkty: średnio %1 z %2</translation>
    </message>
    <message>
        <source>, %1 passed (pass mark %2%)</source>
        <translation>, zaliczyło: %1 (próg %2%)</translation>
    </message>
    <message>
        <source>: key decided</source>
        <translation>: klucz rozstrzygnięty</translation>
    </message>
</context>
<context>
    <name>CodePageDetection</name>
    <message>
        <source>the text reads as %1, not as %2: open it with --code-page %3</source>
        <translation>tekst czyta się jako %1, a nie jako %2: otwórz go z --code-page %3</translation>
    </message>
</context>
<context>
    <name>Counted</name>
    <message numerus="yes">
        <source>%n answer sheets</source>
        <translation>
            <numerusform>%n karta odpowiedzi</numerusform>
            <numerusform>%n karty odpowiedzi</numerusform>
            <numerusform>%n kart odpowiedzi</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n attempts</source>
        <translation>
            <numerusform>%n próba</numerusform>
            <numerusform>%n próby</numerusform>
            <numerusform>%n prób</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n faults</source>
        <translation>
            <numerusform>%n błąd</numerusform>
            <numerusform>%n błędy</numerusform>
            <numerusform>%n błędów</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n faults.</source>
        <translation>
            <numerusform>%n błąd.</numerusform>
            <numerusform>%n błędy.</numerusform>
            <numerusform>%n błędów.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n plik</numerusform>
            <numerusform>%n pliki</numerusform>
            <numerusform>%n plików</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n more students</source>
        <translation>
            <numerusform>jeszcze %n uczeń</numerusform>
            <numerusform>jeszcze %n uczniów</numerusform>
            <numerusform>jeszcze %n uczniów</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n names</source>
        <translation>
            <numerusform>%n imię i nazwisko</numerusform>
            <numerusform>%n imiona i nazwiska</numerusform>
            <numerusform>%n imion i nazwisk</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n pages</source>
        <translation>
            <numerusform>%n strona</numerusform>
            <numerusform>%n strony</numerusform>
            <numerusform>%n stron</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n questions</source>
        <translation>
            <numerusform>%n pytanie</numerusform>
            <numerusform>%n pytania</numerusform>
            <numerusform>%n pytań</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n result sheets</source>
        <translation>
            <numerusform>%n arkusz wyników</numerusform>
            <numerusform>%n arkusze wyników</numerusform>
            <numerusform>%n arkuszy wyników</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n rows</source>
        <translation>
            <numerusform>%n wiersz</numerusform>
            <numerusform>%n wiersze</numerusform>
            <numerusform>%n wierszy</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n sheets</source>
        <translation>
            <numerusform>%n karta</numerusform>
            <numerusform>%n karty</numerusform>
            <numerusform>%n kart</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n students</source>
        <translation>
            <numerusform>%n uczeń</numerusform>
            <numerusform>%n uczniów</numerusform>
            <numerusform>%n uczniów</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n undecided answers</source>
        <translation>
            <numerusform>%n nierozstrzygnięta odpowiedź</numerusform>
            <numerusform>%n nierozstrzygnięte odpowiedzi</numerusform>
            <numerusform>%n nierozstrzygniętych odpowiedzi</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n versions</source>
        <translation>
            <numerusform>%n wersja</numerusform>
            <numerusform>%n wersje</numerusform>
            <numerusform>%n wersji</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>FixKeyDialog</name>
    <message>
        <source>Fix the Key: Question %1</source>
        <translation>Popraw klucz: pytanie %1</translation>
    </message>
    <message>
        <source>The question</source>
        <translation>Pytanie</translation>
    </message>
    <message>
        <source>Question %1: %2</source>
        <translation>Pytanie %1: %2</translation>
    </message>
    <message>
        <source>What the analysis found</source>
        <translation>Co wykazała analiza</translation>
    </message>
    <message>
        <source>This question</source>
        <translation>To pytanie</translation>
    </message>
    <message>
        <source>none</source>
        <translation>brak</translation>
    </message>
    <message>
        <source>Grade it by the &amp;key (%1)</source>
        <translation>Oceniaj według &amp;klucza (%1)</translation>
    </message>
    <message>
        <source>Grade it by the key</source>
        <translation>Oceniaj według klucza</translation>
    </message>
    <message>
        <source>&amp;Accept these letters:</source>
        <translation>&amp;Uznaj te litery:</translation>
    </message>
    <message>
        <source>Accept these letters</source>
        <translation>Uznaj te litery</translation>
    </message>
    <message>
        <source>Accept %1</source>
        <translation>Uznaj %1</translation>
    </message>
    <message>
        <source>&amp;Drop it: it counts for no one</source>
        <translation>&amp;Usuń je: nie liczy się nikomu</translation>
    </message>
    <message>
        <source>Drop the question</source>
        <translation>Usuń pytanie</translation>
    </message>
    <message>
        <source>Give &amp;everyone credit for it</source>
        <translation>Zalicz je &amp;wszystkim</translation>
    </message>
    <message>
        <source>Give everyone credit</source>
        <translation>Zalicz wszystkim</translation>
    </message>
    <message>
        <source>Points for a right answer</source>
        <translation>Punkty za dobrą odpowiedź</translation>
    </message>
    <message>
        <source>&amp;Points for a right answer:</source>
        <translation>&amp;Punkty za dobrą odpowiedź:</translation>
    </message>
    <message>
        <source>The whole test</source>
        <translation>Cały test</translation>
    </message>
    <message>
        <source>Points off for each wrong answer</source>
        <translation>Punkty ujemne za każdą złą odpowiedź</translation>
    </message>
    <message>
        <source>A blank or an undecided mark is never wrong, and a dropped or credited question costs nothing.</source>
        <translation>Pusta odpowiedź lub nierozstrzygnięty znak nigdy nie jest zły, a usunięte lub zaliczone pytanie nic nie kosztuje.</translation>
    </message>
    <message>
        <source>Points o&amp;ff for each wrong answer:</source>
        <translation>Punkty &amp;ujemne za każdą złą odpowiedź:</translation>
    </message>
    <message>
        <source>Penalties may take a test below &amp;zero points</source>
        <translation>Kary mogą obniżyć wynik testu poniżej &amp;zera</translation>
    </message>
    <message>
        <source>Penalties may take a test below zero</source>
        <translation>Kary mogą obniżyć wynik poniżej zera</translation>
    </message>
    <message>
        <source>Pass &amp;mark:</source>
        <translation>Próg &amp;zaliczenia:</translation>
    </message>
    <message>
        <source>Pass mark</source>
        <translation>Próg zaliczenia</translation>
    </message>
    <message>
        <source>Pass mark, percent of the points</source>
        <translation>Próg zaliczenia, procent punktów</translation>
    </message>
    <message>
        <source> % of the points</source>
        <translation> % punktów</translation>
    </message>
    <message>
        <source>What is missing</source>
        <translation>Czego brakuje</translation>
    </message>
    <message>
        <source>OK or Cancel</source>
        <translation>OK lub Anuluj</translation>
    </message>
    <message>
        <source>Save the decisions and grade again</source>
        <translation>Zapisz decyzje i oceń ponownie</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Tick at least one letter to accept.</source>
        <translation>Zaznacz co najmniej jedną literę do uznania.</translation>
    </message>
</context>
<context>
    <name>GuideWindow</name>
    <message>
        <source>Teacher&apos;s Guide - Brevox Teacher</source>
        <translation>Przewodnik nauczyciela - Brevox Teacher</translation>
    </message>
    <message>
        <source>Teacher&apos;s guide</source>
        <translation>Przewodnik nauczyciela</translation>
    </message>
    <message>
        <source>The teacher&apos;s guide is not installed with this copy of the program.
The README and the manual page (man brevoxteacher) describe the same steps.</source>
        <translation>Przewodnik nauczyciela nie jest zainstalowany z tą kopią programu.
Te same kroki opisują README i strona podręcznika (man brevoxteacher).</translation>
    </message>
    <message>
        <source>Close the guide</source>
        <translation>Zamknij przewodnik</translation>
    </message>
</context>
<context>
    <name>ImportDialog</name>
    <message>
        <source>Import Questions</source>
        <translation>Import pytań</translation>
    </message>
    <message>
        <source>File to import</source>
        <translation>Plik do zaimportowania</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Przeglądaj...</translation>
    </message>
    <message>
        <source>Choose the file to import</source>
        <translation>Wybierz plik do zaimportowania</translation>
    </message>
    <message>
        <source>&amp;File:</source>
        <translation>&amp;Plik:</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>F&amp;ormat:</source>
        <translation>F&amp;ormat:</translation>
    </message>
    <message>
        <source>Format recognised</source>
        <translation>Rozpoznany format</translation>
    </message>
    <message>
        <source>Questions to import</source>
        <translation>Pytania do zaimportowania</translation>
    </message>
    <message>
        <source>all (at most 100), or N-M</source>
        <translation>wszystkie (najwyżej 100) lub N-M</translation>
    </message>
    <message>
        <source>Only questions N to M of those that can be imported: a bank of 150 becomes two tests with 1-100 and 101-150.</source>
        <translation>Tylko pytania od N do M spośród tych, które da się zaimportować: bank 150 pytań staje się dwoma testami, 1-100 i 101-150.</translation>
    </message>
    <message>
        <source>&amp;Questions:</source>
        <translation>&amp;Pytania:</translation>
    </message>
    <message>
        <source>Test file to write</source>
        <translation>Plik testu do zapisania</translation>
    </message>
    <message>
        <source>B&amp;rowse...</source>
        <translation>P&amp;rzeglądaj...</translation>
    </message>
    <message>
        <source>Choose the test file to write</source>
        <translation>Wybierz plik testu do zapisania</translation>
    </message>
    <message>
        <source>Save the Test As</source>
        <translation>Zapisz test jako</translation>
    </message>
    <message>
        <source>Tests (*.tst)</source>
        <translation>Testy (*.tst)</translation>
    </message>
    <message>
        <source>&amp;Save as:</source>
        <translation>&amp;Zapisz jako:</translation>
    </message>
    <message>
        <source>&amp;Import</source>
        <translation>&amp;Importuj</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importuj</translation>
    </message>
    <message>
        <source>%1, recognised from %2.</source>
        <translation>%1, rozpoznany po %2.</translation>
    </message>
    <message>
        <source>Choose the file to import.</source>
        <translation>Wybierz plik do zaimportowania.</translation>
    </message>
    <message>
        <source>Choose where to save the test.</source>
        <translation>Wybierz, gdzie zapisać test.</translation>
    </message>
    <message>
        <source>Questions: %1</source>
        <translation>Pytania: %1</translation>
    </message>
</context>
<context>
    <name>ImportedTest</name>
    <message>
        <source>question %1: the %2 holds %3, which %4 cannot hold; they became &quot;?&quot;</source>
        <translation>pytanie %1: %2 zawiera %3, czego %4 nie może zapisać; zamieniono to na „?”</translation>
    </message>
    <message>
        <source> (--code-page %1 keeps them)</source>
        <translation> (--code-page %1 je zachowa)</translation>
    </message>
</context>
<context>
    <name>PaperDialog</name>
    <message>
        <source>Print Hand-out</source>
        <translation>Drukuj test dla uczniów</translation>
    </message>
    <message>
        <source>Print Answer Sheets</source>
        <translation>Drukuj karty odpowiedzi</translation>
    </message>
    <message>
        <source>Versions</source>
        <translation>Wersje</translation>
    </message>
    <message>
        <source>1 (the test&apos;s own order)</source>
        <translation>1 (kolejność samego testu)</translation>
    </message>
    <message>
        <source>&amp;Versions:</source>
        <translation>&amp;Wersje:</translation>
    </message>
    <message>
        <source>Seed</source>
        <translation>Ziarno</translation>
    </message>
    <message>
        <source>taken from the test</source>
        <translation>wzięte z testu</translation>
    </message>
    <message>
        <source>The same seed makes the same versions. Give the answer sheets and the grading the same one.</source>
        <translation>To samo ziarno daje te same wersje. Podaj to samo kartom odpowiedzi i ocenianiu.</translation>
    </message>
    <message>
        <source>&amp;Seed:</source>
        <translation>&amp;Ziarno:</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Tytuł</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Tytuł:</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>A4</source>
        <translation>A4</translation>
    </message>
    <message>
        <source>US Letter</source>
        <translation>US Letter</translation>
    </message>
    <message>
        <source>&amp;Paper:</source>
        <translation>&amp;Papier:</translation>
    </message>
    <message>
        <source>Hand-out PDF</source>
        <translation>PDF testu dla uczniów</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Przeglądaj...</translation>
    </message>
    <message>
        <source>Choose the hand-out PDF</source>
        <translation>Wybierz PDF testu dla uczniów</translation>
    </message>
    <message>
        <source>&amp;Hand-out:</source>
        <translation>&amp;Test dla uczniów:</translation>
    </message>
    <message>
        <source>Keys PDF</source>
        <translation>PDF kluczy</translation>
    </message>
    <message>
        <source>no keys</source>
        <translation>bez kluczy</translation>
    </message>
    <message>
        <source>The answer keys, in a file of their own so they never travel with the students&apos; copies. Leave empty for none.</source>
        <translation>Klucze odpowiedzi, w osobnym pliku, aby nigdy nie trafiły do uczniów razem z ich egzemplarzami. Zostaw puste, jeśli nie są potrzebne.</translation>
    </message>
    <message>
        <source>B&amp;rowse...</source>
        <translation>P&amp;rzeglądaj...</translation>
    </message>
    <message>
        <source>Choose the keys PDF</source>
        <translation>Wybierz PDF kluczy</translation>
    </message>
    <message>
        <source>&amp;Keys:</source>
        <translation>&amp;Klucze:</translation>
    </message>
    <message>
        <source>Roster CSV</source>
        <translation>CSV z listą uczniów</translation>
    </message>
    <message>
        <source>none: blank sheets to copy</source>
        <translation>brak: puste karty do skopiowania</translation>
    </message>
    <message>
        <source>A CSV of name and student ID: one sheet a student.</source>
        <translation>Plik CSV z imieniem i nazwiskiem oraz identyfikatorem: jedna karta na ucznia.</translation>
    </message>
    <message>
        <source>Choose the roster CSV</source>
        <translation>Wybierz CSV z listą uczniów</translation>
    </message>
    <message>
        <source>&amp;Roster:</source>
        <translation>&amp;Lista uczniów:</translation>
    </message>
    <message>
        <source>Answer sheets PDF</source>
        <translation>PDF kart odpowiedzi</translation>
    </message>
    <message>
        <source>Choose the answer sheets PDF</source>
        <translation>Wybierz PDF kart odpowiedzi</translation>
    </message>
    <message>
        <source>Answer Sheets PDF</source>
        <translation>PDF kart odpowiedzi</translation>
    </message>
    <message>
        <source>S&amp;heets:</source>
        <translation>&amp;Karty:</translation>
    </message>
    <message>
        <source>&amp;Print</source>
        <translation>&amp;Drukuj</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Drukuj</translation>
    </message>
    <message>
        <source>The seed is a number from 0 to 4294967295.</source>
        <translation>Ziarno to liczba od 0 do 4294967295.</translation>
    </message>
    <message>
        <source>Choose where to write the hand-out.</source>
        <translation>Wybierz, gdzie zapisać test dla uczniów.</translation>
    </message>
    <message>
        <source>Choose where to write the answer sheets.</source>
        <translation>Wybierz, gdzie zapisać karty odpowiedzi.</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Pliki PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Roster</source>
        <translation>Lista uczniów</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>Pliki CSV (*.csv);;Wszystkie pliki (*)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1, current page</source>
        <translation>%1, bieżąca strona</translation>
    </message>
    <message>
        <source>%1 shown</source>
        <translation>%1 widoczne</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message>
        <source>Buttons</source>
        <translation>Przyciski</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Scan progress</source>
        <translation>Postęp skanowania</translation>
    </message>
    <message>
        <source>Scanning</source>
        <translation>Skanowanie</translation>
    </message>
    <message>
        <source>Cancel the scan</source>
        <translation>Anuluj skanowanie</translation>
    </message>
    <message>
        <source>Pages read</source>
        <translation>Odczytane strony</translation>
    </message>
    <message>
        <source>Reading page %1 of %2</source>
        <translation>Odczyt strony %1 z %2</translation>
    </message>
    <message>
        <source>Stopping...</source>
        <translation>Zatrzymywanie...</translation>
    </message>
    <message>
        <source>blank</source>
        <translation>puste</translation>
    </message>
    <message>
        <source>left undecided</source>
        <translation>pozostawione nierozstrzygnięte</translation>
    </message>
    <message>
        <source>Multiple choice</source>
        <translation>Wielokrotnego wyboru</translation>
    </message>
    <message>
        <source>True/false</source>
        <translation>Prawda/fałsz</translation>
    </message>
</context>
<context>
    <name>ScanInputsDialog</name>
    <message>
        <source>Scan Answer Sheets</source>
        <translation>Skanuj karty odpowiedzi</translation>
    </message>
    <message>
        <source>&amp;Scanned sheets: a scanner&apos;s PDF, images (PNG, JPEG, TIFF), or folders of them. Add them below or drop them here.</source>
        <translation>&amp;Zeskanowane karty: PDF ze skanera, obrazy (PNG, JPEG, TIFF) lub foldery z nimi. Dodaj je poniżej albo upuść tutaj.</translation>
    </message>
    <message>
        <source>Scanned sheets</source>
        <translation>Zeskanowane karty</translation>
    </message>
    <message>
        <source>Add &amp;Files...</source>
        <translation>Dodaj &amp;pliki...</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dodaj pliki</translation>
    </message>
    <message>
        <source>Add F&amp;older...</source>
        <translation>Dodaj &amp;folder...</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Dodaj folder</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Usuń</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Usuń</translation>
    </message>
    <message>
        <source>&amp;Answers file:</source>
        <translation>Plik &amp;odpowiedzi:</translation>
    </message>
    <message>
        <source>Answers file</source>
        <translation>Plik odpowiedzi</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Przeglądaj...</translation>
    </message>
    <message>
        <source>Browse for the answers file</source>
        <translation>Wskaż plik odpowiedzi</translation>
    </message>
    <message>
        <source>Review &amp;PDF (optional):</source>
        <translation>PDF do &amp;przeglądu (opcjonalny):</translation>
    </message>
    <message>
        <source>Review PDF</source>
        <translation>PDF do przeglądu</translation>
    </message>
    <message>
        <source>every sheet with its marks circled</source>
        <translation>każda karta z zakreślonymi znakami</translation>
    </message>
    <message>
        <source>Bro&amp;wse...</source>
        <translation>Prze&amp;glądaj...</translation>
    </message>
    <message>
        <source>Browse for the review PDF</source>
        <translation>Wskaż PDF do przeglądu</translation>
    </message>
    <message>
        <source>R&amp;oster (optional):</source>
        <translation>&amp;Lista uczniów (opcjonalna):</translation>
    </message>
    <message>
        <source>Roster</source>
        <translation>Lista uczniów</translation>
    </message>
    <message>
        <source>the class: a bubbled ID not on it is left to you</source>
        <translation>klasa: zaznaczony identyfikator spoza listy pozostawia się Tobie</translation>
    </message>
    <message>
        <source>Brow&amp;se...</source>
        <translation>Przeglą&amp;daj...</translation>
    </message>
    <message>
        <source>Browse for the roster</source>
        <translation>Wskaż listę uczniów</translation>
    </message>
    <message>
        <source>Scan or cancel</source>
        <translation>Skanuj lub anuluj</translation>
    </message>
    <message>
        <source>S&amp;can</source>
        <translation>S&amp;kanuj</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Skanuj</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Answers File</source>
        <translation>Plik odpowiedzi</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Pliki CSV (*.csv)</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Pliki PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Add Scanned Sheets</source>
        <translation>Dodaj zeskanowane karty</translation>
    </message>
    <message>
        <source>Scans (*.pdf *.png *.jpg *.jpeg *.tif *.tiff);;All files (*)</source>
        <translation>Skany (*.pdf *.png *.jpg *.jpeg *.tif *.tiff);;Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Add a Folder of Scans</source>
        <translation>Dodaj folder ze skanami</translation>
    </message>
</context>
<context>
    <name>ScanReviewDialog</name>
    <message>
        <source>Review the Scan</source>
        <translation>Przegląd skanowania</translation>
    </message>
    <message>
        <source>Scan summary</source>
        <translation>Podsumowanie skanowania</translation>
    </message>
    <message>
        <source>Review</source>
        <translation>Przegląd</translation>
    </message>
    <message>
        <source>%1 read from %2.</source>
        <translation>%1 odczytano z %2.</translation>
    </message>
    <message>
        <source> Nothing to decide.</source>
        <translation> Nic do rozstrzygnięcia.</translation>
    </message>
    <message>
        <source> %1 to decide: click the letter the student meant.</source>
        <translation> Do rozstrzygnięcia: %1; kliknij literę, o którą chodziło uczniowi.</translation>
    </message>
    <message>
        <source> %1 without a student: give each its student ID.</source>
        <translation> Bez ucznia: %1; każdej podaj identyfikator ucznia.</translation>
    </message>
    <message>
        <source>Sheet</source>
        <translation>Karta</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Pytanie</translation>
    </message>
    <message>
        <source>The question&apos;s row as scanned</source>
        <translation>Wiersz pytania w postaci zeskanowanej</translation>
    </message>
    <message>
        <source>The whole sheet, the question&apos;s row outlined</source>
        <translation>Cała karta z obramowanym wierszem pytania</translation>
    </message>
    <message>
        <source>Answer %1</source>
        <translation>Odpowiedź %1</translation>
    </message>
    <message>
        <source>The student meant %1 (key %1)</source>
        <translation>Uczeń miał na myśli %1 (klawisz %1)</translation>
    </message>
    <message>
        <source>Blank (-)</source>
        <translation>Pusta (-)</translation>
    </message>
    <message>
        <source>Blank</source>
        <translation>Pusta</translation>
    </message>
    <message>
        <source>No answer was meant (key -)</source>
        <translation>Żadna odpowiedź nie była zamierzona (klawisz -)</translation>
    </message>
    <message>
        <source>Leave undecided (*)</source>
        <translation>Pozostaw nierozstrzygnięte (*)</translation>
    </message>
    <message>
        <source>Leave undecided</source>
        <translation>Pozostaw nierozstrzygnięte</translation>
    </message>
    <message>
        <source>Keep it undecided: it counts as not right (key *)</source>
        <translation>Pozostaw nierozstrzygnięte: liczy się jako niepoprawne (klawisz *)</translation>
    </message>
    <message>
        <source>&amp;Questions to decide:</source>
        <translation>&amp;Pytania do rozstrzygnięcia:</translation>
    </message>
    <message>
        <source>Questions to decide</source>
        <translation>Pytania do rozstrzygnięcia</translation>
    </message>
    <message>
        <source>Sheets without a student</source>
        <translation>Karty bez ucznia</translation>
    </message>
    <message>
        <source>The ID grid as scanned</source>
        <translation>Siatka identyfikatora w postaci zeskanowanej</translation>
    </message>
    <message>
        <source>S&amp;tudent ID:</source>
        <translation>&amp;Identyfikator ucznia:</translation>
    </message>
    <message>
        <source>Student ID</source>
        <translation>Identyfikator ucznia</translation>
    </message>
    <message>
        <source>Type the student&apos;s ID as the grid shows it</source>
        <translation>Wpisz identyfikator ucznia tak, jak pokazuje go siatka</translation>
    </message>
    <message>
        <source>Pick the student, or type the ID</source>
        <translation>Wybierz ucznia lub wpisz identyfikator</translation>
    </message>
    <message>
        <source>Set &amp;Student</source>
        <translation>Ustaw &amp;ucznia</translation>
    </message>
    <message>
        <source>Set the student</source>
        <translation>Ustaw ucznia</translation>
    </message>
    <message>
        <source>Why</source>
        <translation>Powód</translation>
    </message>
    <message>
        <source>&amp;Pages not graded:</source>
        <translation>&amp;Strony nieocenione:</translation>
    </message>
    <message>
        <source>Pages not graded</source>
        <translation>Strony nieocenione</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Zamknij</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message>
        <source>&amp;Save Answers and Grade</source>
        <translation>&amp;Zapisz odpowiedzi i oceń</translation>
    </message>
    <message>
        <source>Save Answers and Grade</source>
        <translation>Zapisz odpowiedzi i oceń</translation>
    </message>
    <message>
        <source>Questions not decided are saved as undecided (*) and count as not right</source>
        <translation>Nierozstrzygnięte pytania zapisuje się jako nierozstrzygnięte (*) i liczą się jako niepoprawne</translation>
    </message>
    <message>
        <source>: page %1</source>
        <translation>: strona %1</translation>
    </message>
    <message>
        <source>%1: student to decide</source>
        <translation>%1: uczeń do ustalenia</translation>
    </message>
    <message>
        <source>%1: student %2</source>
        <translation>%1: uczeń %2</translation>
    </message>
    <message>
        <source>%1: student %2 (%3)</source>
        <translation>%1: uczeń %2 (%3)</translation>
    </message>
    <message>
        <source>%1: %2.</source>
        <translation>%1: %2.</translation>
    </message>
    <message>
        <source>ID grid of the sheet %1</source>
        <translation>Siatka identyfikatora karty %1</translation>
    </message>
    <message>
        <source>Give the student&apos;s ID: it cannot be empty or *.</source>
        <translation>Podaj identyfikator ucznia: nie może być pusty ani równy *.</translation>
    </message>
    <message>
        <source>Student %1 has another sheet in this scan: both are kept, and the class&apos;s grades ask which one counts.</source>
        <translation>Uczeń %1 ma w tym skanie jeszcze jedną kartę: obie są zachowane, a oceny klasy zapytają, która się liczy.</translation>
    </message>
    <message>
        <source>%1 is not on the class&apos;s roster: the sheet is kept under it.</source>
        <translation>%1 nie ma na liście uczniów klasy: karta jest zachowana pod tym identyfikatorem.</translation>
    </message>
    <message>
        <source> (test&apos;s %1)</source>
        <translation> (w teście %1)</translation>
    </message>
    <message>
        <source>%1, student %2, question %3: %4</source>
        <translation>%1, uczeń %2, pytanie %3: %4</translation>
    </message>
    <message>
        <source>to decide</source>
        <translation>do rozstrzygnięcia</translation>
    </message>
    <message>
        <source>, version %1</source>
        <translation>, wersja %1</translation>
    </message>
    <message>
        <source>Question %1 of %2 to decide: question %3 on the sheet</source>
        <translation>Pytanie %1 z %2 do rozstrzygnięcia: pytanie %3 na karcie</translation>
    </message>
    <message>
        <source> (question %1 of the test)</source>
        <translation> (pytanie %1 testu)</translation>
    </message>
    <message>
        <source>Row of question %1 on the sheet of student %2</source>
        <translation>Wiersz pytania %1 na karcie ucznia %2</translation>
    </message>
    <message>
        <source>(no picture of this row)</source>
        <translation>(brak obrazu tego wiersza)</translation>
    </message>
    <message>
        <source>(no picture of the ID grid)</source>
        <translation>(brak obrazu siatki identyfikatora)</translation>
    </message>
    <message>
        <source>(no picture of this sheet)</source>
        <translation>(brak obrazu tej karty)</translation>
    </message>
    <message>
        <source>. Hard to read (%1): more of it may be flagged</source>
        <translation>. Trudna do odczytania (%1): więcej jej miejsc może zostać oznaczonych</translation>
    </message>
</context>
<context>
    <name>TeacherSession</name>
    <message>
        <source>%1: cannot write: %2</source>
        <translation>%1: nie można zapisać: %2</translation>
    </message>
    <message>
        <source>The seed is a number from 0 to 4294967295.</source>
        <translation>Ziarno to liczba od 0 do 4294967295.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source> and %1 more</source>
        <translation> i jeszcze %1</translation>
    </message>
    <message>
        <source>%1 counted wrong, of %2 (%3): review their sheets.</source>
        <translation>%1 liczone jako złe, u %2 (%3): przejrzyj ich karty.</translation>
    </message>
    <message>
        <source>%1:%2: %3; left out</source>
        <translation>%1:%2: %3; pominięty</translation>
    </message>
    <message>
        <source>%1: no row could be graded.</source>
        <translation>%1: żadnego wiersza nie dało się ocenić.</translation>
    </message>
    <message>
        <source>Graded %1.</source>
        <translation>Oceniono: %1.</translation>
    </message>
    <message>
        <source>No sheet could be graded; no answers were written.</source>
        <translation>Żadnej karty nie dało się ocenić; nie zapisano odpowiedzi.</translation>
    </message>
    <message>
        <source>Saved %1 to %2; not graded, as the test open now is not the one scanned.</source>
        <translation>Zapisano %1 do %2; bez oceniania, bo otwarty teraz test nie jest tym zeskanowanym.</translation>
    </message>
    <message>
        <source>Saved %1 to %2 and graded them.</source>
        <translation>Zapisano %1 do %2 i oceniono.</translation>
    </message>
    <message>
        <source> %1 left undecided.</source>
        <translation> Nierozstrzygnięte: %1.</translation>
    </message>
    <message>
        <source>; graded by the key until it is mended.</source>
        <translation>; ocenione według klucza, dopóki nie zostanie naprawiony.</translation>
    </message>
    <message>
        <source>%1: it could not be read, so it is not replaced; mend it or move it away, then open the test again.</source>
        <translation>%1: nie dało się go odczytać, więc nie zostanie zastąpiony; napraw go lub przenieś, a potem otwórz test ponownie.</translation>
    </message>
    <message>
        <source>Question %1 has no option %2.</source>
        <translation>Pytanie %1 nie ma odpowiedzi %2.</translation>
    </message>
    <message>
        <source>Saved the decisions to %1.</source>
        <translation>Zapisano decyzje do %1.</translation>
    </message>
    <message>
        <source>Saved the decisions to %1 and graded the class again.</source>
        <translation>Zapisano decyzje do %1 i ponownie oceniono klasę.</translation>
    </message>
    <message>
        <source>Saved the decisions to %1, but the class could not be graded again: %2</source>
        <translation>Zapisano decyzje do %1, ale nie udało się ponownie ocenić klasy: %2</translation>
    </message>
    <message>
        <source>No roster.</source>
        <translation>Brak listy uczniów.</translation>
    </message>
    <message>
        <source>Roster %1: %2.</source>
        <translation>Lista uczniów %1: %2.</translation>
    </message>
    <message>
        <source>Line %1 is not one of the sheets of student %2.</source>
        <translation>Wiersz %1 nie jest żadną z kart ucznia %2.</translation>
    </message>
    <message>
        <source>Line %1 counts for student %2.</source>
        <translation>Wiersz %1 liczy się dla ucznia %2.</translation>
    </message>
    <message>
        <source>%1: %2; nothing was added.</source>
        <translation>%1: %2; niczego nie dodano.</translation>
    </message>
    <message>
        <source>Added student %1 to %2 and graded the class again.</source>
        <translation>Dodano ucznia %1 do %2 i ponownie oceniono klasę.</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Nieznany błąd</translation>
    </message>
    <message>
        <source>Saved %1 to %2.</source>
        <translation>Zapisano %1 do %2.</translation>
    </message>
    <message>
        <source>Saved %1 into %2.</source>
        <translation>Zapisano %1 w %2.</translation>
    </message>
    <message>
        <source>Saved the gradebook to %1.</source>
        <translation>Zapisano dziennik ocen do %1.</translation>
    </message>
    <message>
        <source>Saved the report to %1.</source>
        <translation>Zapisano raport do %1.</translation>
    </message>
    <message>
        <source>Exported %1 to %2.</source>
        <translation>Wyeksportowano %1 do %2.</translation>
    </message>
    <message>
        <source>Exported %1 to %2, but questions were left out: see the messages.</source>
        <translation>Wyeksportowano %1 do %2, ale pominięto pytania: zobacz komunikaty.</translation>
    </message>
    <message>
        <source>Questions: %1</source>
        <translation>Pytania: %1</translation>
    </message>
    <message>
        <source>%1: %2 imported</source>
        <translation>%1: zaimportowano %2</translation>
    </message>
    <message>
        <source>, %1 skipped</source>
        <translation>, pominięto %1</translation>
    </message>
    <message>
        <source>The keys and the hand-out need a file each.</source>
        <translation>Klucze i test dla uczniów potrzebują osobnych plików.</translation>
    </message>
    <message>
        <source>Printed %1 to %2.</source>
        <translation>Wydrukowano %1 do %2.</translation>
    </message>
    <message>
        <source>Printed %1 to %2, the keys to %3.</source>
        <translation>Wydrukowano %1 do %2, klucze do %3.</translation>
    </message>
    <message>
        <source>Printed blank answer sheets to %1.</source>
        <translation>Wydrukowano puste karty odpowiedzi do %1.</translation>
    </message>
    <message>
        <source> The sheets chosen still count.</source>
        <translation> Wybrane arkusze nadal się liczą.</translation>
    </message>
    <message>
        <source>Added student %1 to the class&apos;s typed rows and graded the class again.</source>
        <translation>Dodano ucznia %1 do wpisanych wierszy klasy i ponownie oceniono klasę.</translation>
    </message>
    <message>
        <source>Class %1 opened: %2.</source>
        <translation>Otwarto klasę %1: %2.</translation>
    </message>
    <message>
        <source>Open a class first.</source>
        <translation>Najpierw otwórz klasę.</translation>
    </message>
    <message>
        <source>Batch %1 added: %2; the class graded again.</source>
        <translation>Dodano partię %1: %2; klasę oceniono ponownie.</translation>
    </message>
    <message>
        <source>%1 tests written, %2 to %3.</source>
        <translation>Zapisano testy (%1): od %2 do %3.</translation>
    </message>
    <message>
        <source>These answers stand in the test&apos;s own order already (a scan writes them so): they cannot be put back from printed order.</source>
        <translation>Te odpowiedzi są już w kolejności samego testu (tak zapisuje je skanowanie): nie można ich przywrócić z kolejności wydruku.</translation>
    </message>
</context>
<context>
    <name>TeacherWindow</name>
    <message>
        <source>Brevox Teacher</source>
        <translation>Brevox Teacher</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Strony</translation>
    </message>
    <message>
        <source>&amp;Test</source>
        <translation>&amp;Test</translation>
    </message>
    <message>
        <source>&amp;Class</source>
        <translation>&amp;Klasa</translation>
    </message>
    <message>
        <source>Open a test (Ctrl+O) or drop a .tst file here.</source>
        <translation>Otwórz test (Ctrl+O) lub upuść tutaj plik .tst.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Plik</translation>
    </message>
    <message>
        <source>&amp;Open Test...</source>
        <translation>&amp;Otwórz test...</translation>
    </message>
    <message>
        <source>Open &amp;Recent</source>
        <translation>Otwórz &amp;ostatnie</translation>
    </message>
    <message>
        <source>&amp;Grade a Class...</source>
        <translation>&amp;Oceń klasę...</translation>
    </message>
    <message>
        <source>Ctrl+G</source>
        <translation>Ctrl+G</translation>
    </message>
    <message>
        <source>&amp;Save Gradebook...</source>
        <translation>&amp;Zapisz dziennik ocen...</translation>
    </message>
    <message>
        <source>Save &amp;Report (PDF)...</source>
        <translation>Zapisz &amp;raport (PDF)...</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Zakończ</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Pomo&amp;c</translation>
    </message>
    <message>
        <source>&amp;About Brevox Teacher</source>
        <translation>&amp;O programie Brevox Teacher</translation>
    </message>
    <message>
        <source>About Brevox Teacher</source>
        <translation>O programie Brevox Teacher</translation>
    </message>
    <message>
        <source>Brevox Teacher %1
Checks, converts and prints tests, reads marked answer sheets, grades a class and shows the item analysis.
Licence: GPL-3.0-or-later.</source>
        <translation>Brevox Teacher %1
Sprawdza, konwertuje i drukuje testy, odczytuje wypełnione karty odpowiedzi, ocenia klasę i pokazuje analizę pytań.
Licencja: GPL-3.0-or-later.</translation>
    </message>
    <message>
        <source>&amp;Import Questions...</source>
        <translation>&amp;Importuj pytania...</translation>
    </message>
    <message>
        <source>Ctrl+I</source>
        <translation>Ctrl+I</translation>
    </message>
    <message>
        <source>&amp;Export Test...</source>
        <translation>&amp;Eksportuj test...</translation>
    </message>
    <message>
        <source>Ctrl+E</source>
        <translation>Ctrl+E</translation>
    </message>
    <message>
        <source>&amp;Paper</source>
        <translation>&amp;Papier</translation>
    </message>
    <message>
        <source>Print &amp;Hand-out...</source>
        <translation>Drukuj test dla &amp;uczniów...</translation>
    </message>
    <message>
        <source>Print &amp;Answer Sheets...</source>
        <translation>Drukuj karty &amp;odpowiedzi...</translation>
    </message>
    <message>
        <source>Open Test</source>
        <translation>Otwórz test</translation>
    </message>
    <message>
        <source>Tests (*.tst);;All files (*)</source>
        <translation>Testy (*.tst);;Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>%1 - Brevox Teacher</source>
        <translation>%1 - Brevox Teacher</translation>
    </message>
    <message>
        <source>Opened %1, graded by the decisions in %2.</source>
        <translation>Otwarto %1, oceniany według decyzji z %2.</translation>
    </message>
    <message>
        <source>Opened %1.</source>
        <translation>Otwarto %1.</translation>
    </message>
    <message>
        <source>Grade a Class: Answers</source>
        <translation>Oceń klasę: odpowiedzi</translation>
    </message>
    <message>
        <source>Answers (*.csv);;All files (*)</source>
        <translation>Odpowiedzi (*.csv);;Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Save Gradebook</source>
        <translation>Zapisz dziennik ocen</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Pliki CSV (*.csv)</translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation>Zapisz raport</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Pliki PDF (*.pdf)</translation>
    </message>
    <message>
        <source>No recent tests</source>
        <translation>Brak ostatnich testów</translation>
    </message>
    <message>
        <source>&amp;Clear List</source>
        <translation>&amp;Wyczyść listę</translation>
    </message>
    <message>
        <source>Export Test</source>
        <translation>Eksportuj test</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opcje</translation>
    </message>
    <message>
        <source>&amp;Code Page of Tests</source>
        <translation>&amp;Strona kodowa testów</translation>
    </message>
    <message>
        <source>The Locale&apos;s (%1)</source>
        <translation>Strona kodowa ustawień regionalnych (%1)</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>Tajska</translation>
    </message>
    <message>
        <source>Central European</source>
        <translation>Środkowoeuropejska</translation>
    </message>
    <message>
        <source>Cyrillic</source>
        <translation>Cyrylica</translation>
    </message>
    <message>
        <source>Western</source>
        <translation>Zachodnioeuropejska</translation>
    </message>
    <message>
        <source>Greek</source>
        <translation>Grecka</translation>
    </message>
    <message>
        <source>Turkish</source>
        <translation>Turecka</translation>
    </message>
    <message>
        <source>Hebrew</source>
        <translation>Hebrajska</translation>
    </message>
    <message>
        <source>Arabic</source>
        <translation>Arabska</translation>
    </message>
    <message>
        <source>Baltic</source>
        <translation>Bałtycka</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>Wietnamska</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Tests are read and written in %1.</source>
        <translation>Testy są odczytywane i zapisywane w stronie kodowej %1.</translation>
    </message>
    <message>
        <source>The text of %1 reads as %2, not as %3: the test was probably made on a system with that code page.

Open it in %2?</source>
        <translation>Tekst pliku %1 czyta się jako %2, a nie jako %3: test powstał zapewne w systemie z tą stroną kodową.

Otworzyć go jako %2?</translation>
    </message>
    <message>
        <source>Save Result S&amp;heets (PDF)...</source>
        <translation>Zapisz arkusze &amp;wyników (PDF)...</translation>
    </message>
    <message>
        <source>A page for each student to hand back</source>
        <translation>Strona dla każdego ucznia do oddania</translation>
    </message>
    <message>
        <source>Save Result Sheets to a &amp;Folder...</source>
        <translation>Zapisz arkusze wyników do &amp;folderu...</translation>
    </message>
    <message>
        <source>A PDF for each student, named by student ID</source>
        <translation>Osobny PDF dla każdego ucznia, nazwany jego identyfikatorem</translation>
    </message>
    <message>
        <source>Save Gradebook as Spread&amp;sheet (.xlsx)...</source>
        <translation>Zapisz dziennik ocen jako arkusz kalkula&amp;cyjny (.xlsx)...</translation>
    </message>
    <message>
        <source>Roster</source>
        <translation>Lista uczniów</translation>
    </message>
    <message>
        <source>Rosters (*.csv);;All files (*)</source>
        <translation>Listy uczniów (*.csv);;Wszystkie pliki (*)</translation>
    </message>
    <message>
        <source>Grade a class first: the row is added to its answers file.</source>
        <translation>Najpierw oceń klasę: wiersz zostanie dodany do jej pliku odpowiedzi.</translation>
    </message>
    <message>
        <source>Save Result Sheets</source>
        <translation>Zapisz arkusze wyników</translation>
    </message>
    <message>
        <source>Save Result Sheets to a Folder</source>
        <translation>Zapisz arkusze wyników do folderu</translation>
    </message>
    <message>
        <source>%1 in %2 will be replaced (%3). Replace them?</source>
        <translation>%1 w %2 zostaną zastąpione (%3). Zastąpić je?</translation>
    </message>
    <message>
        <source>Save Gradebook as Spreadsheet</source>
        <translation>Zapisz dziennik ocen jako arkusz kalkulacyjny</translation>
    </message>
    <message>
        <source>Spreadsheets (*.xlsx)</source>
        <translation>Arkusze kalkulacyjne (*.xlsx)</translation>
    </message>
    <message>
        <source>S&amp;can Answer Sheets...</source>
        <translation>S&amp;kanuj karty odpowiedzi...</translation>
    </message>
    <message>
        <source>Read marked answer sheets from a scanner&apos;s PDF or images</source>
        <translation>Odczytaj wypełnione karty odpowiedzi z PDF-a ze skanera lub z obrazów</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it with the answers of this scan?</source>
        <translation>%1 już istnieje. Zastąpić go odpowiedziami z tego skanowania?</translation>
    </message>
    <message>
        <source>Scan not started; %1 is kept. Choose another answers file.</source>
        <translation>Skanowania nie rozpoczęto; %1 pozostaje bez zmian. Wybierz inny plik odpowiedzi.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Scan cancelled; nothing was written.</source>
        <translation>Skanowanie anulowane; niczego nie zapisano.</translation>
    </message>
    <message>
        <source>Scanned %1: review the questions it could not decide.</source>
        <translation>Zeskanowano %1: przejrzyj pytania, których nie dało się rozstrzygnąć.</translation>
    </message>
    <message>
        <source>%1 holds %2 questions, and a test holds at most 100.

Import all of them as %3 tests of 100, in the bank&apos;s order: %4, %5 ...?</source>
        <translation>Liczba pytań w %1: %2, a test mieści najwyżej 100.

Zaimportować je wszystkie jako testy po 100 pytań (liczba testów: %3), w kolejności banku: %4, %5 ...?</translation>
    </message>
    <message>
        <source>Open C&amp;lass...</source>
        <translation>Otwórz &amp;klasę...</translation>
    </message>
    <message>
        <source>&amp;New Class from This Test...</source>
        <translation>&amp;Nowa klasa z tego testu...</translation>
    </message>
    <message>
        <source>&amp;Hand Out on Screen...</source>
        <translation>&amp;Rozdaj test na ekranie...</translation>
    </message>
    <message>
        <source>Handed in</source>
        <translation>Oddane</translation>
    </message>
    <message>
        <source>Attempts handed in</source>
        <translation>Oddane próby</translation>
    </message>
    <message>
        <source>&amp;Collect into the Class</source>
        <translation>&amp;Zbierz do klasy</translation>
    </message>
    <message>
        <source>Collect into the class</source>
        <translation>Zbierz do klasy</translation>
    </message>
    <message>
        <source>Open Class</source>
        <translation>Otwórz klasę</translation>
    </message>
    <message>
        <source>%1 (class) - Brevox Teacher</source>
        <translation>%1 (klasa) - Brevox Teacher</translation>
    </message>
    <message>
        <source>Open the test first: a class is made for it.</source>
        <translation>Najpierw otwórz test: klasa jest tworzona dla niego.</translation>
    </message>
    <message>
        <source>New Class: an empty folder</source>
        <translation>Nowa klasa: pusty folder</translation>
    </message>
    <message>
        <source>Open a class first: the hand-ins are collected into it.</source>
        <translation>Najpierw otwórz klasę: oddane próby są do niej zbierane.</translation>
    </message>
    <message>
        <source>Hand Out on Screen</source>
        <translation>Rozdaj test na ekranie</translation>
    </message>
    <message>
        <source>The test file holds its answer key, as the test format does: a student who opens it in a text editor can read it.</source>
        <translation>Plik testu zawiera klucz odpowiedzi, tak jak przewiduje format testu: uczeń, który otworzy go w edytorze tekstu, może go odczytać.</translation>
    </message>
    <message>
        <source>&amp;Share folder:</source>
        <translation>&amp;Udostępniony folder:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Przeglądaj...</translation>
    </message>
    <message>
        <source>Students &amp;pick their names from the roster</source>
        <translation>Uczniowie &amp;wybierają swoje imiona i nazwiska z listy uczniów</translation>
    </message>
    <message>
        <source>Share folder</source>
        <translation>Udostępniony folder</translation>
    </message>
    <message>
        <source>Handed out to %1. Make %2 write-only for students, then open the test from the share on each computer.</source>
        <translation>Rozdano test w %1. Ustaw %2 jako tylko do zapisu dla uczniów, a potem otwórz test z udziału na każdym komputerze.</translation>
    </message>
    <message>
        <source>The share cannot be read: %1</source>
        <translation>Nie da się odczytać udziału: %1</translation>
    </message>
    <message>
        <source>%1  %2, finished %3</source>
        <translation>%1  %2, ukończono %3</translation>
    </message>
    <message>
        <source>To look at: %1</source>
        <translation>Do sprawdzenia: %1</translation>
    </message>
    <message>
        <source>Handed in: %1</source>
        <translation>Oddane: %1</translation>
    </message>
    <message>
        <source> %1 to look at in the hand-in list.</source>
        <translation> Do sprawdzenia na liście oddanych prób: %1.</translation>
    </message>
    <message>
        <source>Batch %1 of this class was scanned from these pages already (%2). Replace that batch alone, with its review decisions?</source>
        <translation>Partia %1 tej klasy została już zeskanowana z tych stron (%2). Zastąpić tylko tę partię, razem z jej decyzjami z przeglądu?</translation>
    </message>
    <message>
        <source>Scan not started; batch %1 is kept.</source>
        <translation>Skanowania nie rozpoczęto; partia %1 pozostaje bez zmian.</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 już istnieje. Zastąpić?</translation>
    </message>
    <message>
        <source>%1 already exist. Replace them?</source>
        <translation>%1 już istnieją. Zastąpić je?</translation>
    </message>
    <message>
        <source>Nothing written: %1 kept.</source>
        <translation>Niczego nie zapisano: %1 bez zmian.</translation>
    </message>
    <message>
        <source>&amp;After the Test</source>
        <translation>P&amp;o teście</translation>
    </message>
    <message>
        <source>Grade the answers CSV of a class against the open test</source>
        <translation>Oceń plik CSV z odpowiedziami klasy według otwartego testu</translation>
    </message>
    <message>
        <source>Fi&amp;x the Key...</source>
        <translation>&amp;Popraw klucz...</translation>
    </message>
    <message>
        <source>Ctrl+K</source>
        <translation>Ctrl+K</translation>
    </message>
    <message>
        <source>Change the key, drop a question, give credit, set points, a penalty and the pass mark</source>
        <translation>Zmień klucz, usuń pytanie, zalicz je, ustal punkty, karę i próg zaliczenia</translation>
    </message>
    <message>
        <source>R&amp;oster...</source>
        <translation>&amp;Lista uczniów...</translation>
    </message>
    <message>
        <source>Set the class against a roster: absent students, unknown IDs</source>
        <translation>Porównaj klasę z listą uczniów: nieobecni, nieznane identyfikatory</translation>
    </message>
    <message>
        <source>T&amp;ype a Row...</source>
        <translation>&amp;Wpisz wiersz...</translation>
    </message>
    <message>
        <source>Type the answers of a sheet that could not be scanned</source>
        <translation>Wpisz odpowiedzi z arkusza, którego nie dało się zeskanować</translation>
    </message>
    <message>
        <source>After the test</source>
        <translation>Po teście</translation>
    </message>
    <message>
        <source>Teacher&apos;s &amp;Guide</source>
        <translation>&amp;Przewodnik nauczyciela</translation>
    </message>
    <message>
        <source>The steps of a test, from the question bank to the gradebook</source>
        <translation>Kolejne kroki testu, od banku pytań do dziennika ocen</translation>
    </message>
</context>
<context>
    <name>TestPage</name>
    <message>
        <source>Test summary</source>
        <translation>Podsumowanie testu</translation>
    </message>
    <message>
        <source>No test is open.</source>
        <translation>Żaden test nie jest otwarty.</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>Pytania</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Pytanie</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Odpowiedzi</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Prawidłowa</translation>
    </message>
    <message>
        <source>Findings of check</source>
        <translation>Wyniki sprawdzenia</translation>
    </message>
    <message>
        <source>Findings of check:</source>
        <translation>Wyniki sprawdzenia:</translation>
    </message>
    <message>
        <source>Messages of the last command</source>
        <translation>Komunikaty ostatniego polecenia</translation>
    </message>
    <message>
        <source>Messages of the last command:</source>
        <translation>Komunikaty ostatniego polecenia:</translation>
    </message>
    <message>
        <source>No faults.</source>
        <translation>Brak błędów.</translation>
    </message>
    <message>
        <source>%1 cannot be opened by the test program.</source>
        <translation>%1 nie może zostać otwarty przez program testowy.</translation>
    </message>
    <message>
        <source>no faults.</source>
        <translation>brak błędów.</translation>
    </message>
</context>
<context>
    <name>Tsttool</name>
    <message>
        <source>no faults</source>
        <translation>brak błędów</translation>
    </message>
    <message>
        <source>Report the faults of test files.</source>
        <translation>Zgłasza błędy w plikach testów.</translation>
    </message>
    <message>
        <source>Reads each test file as the program does and prints the number of questions and every fault with its place (byte offset, question, item): a question cut short, more than 100 questions, blanks or empty lines after the last question, an item longer than its field, bytes after an item&apos;s closing quote, an answer letter other than A to D (A or B for true/false), a type other than M or T, a true/false question with text in option C or D, a blank question text, a right answer that names a blank option, a blank option before one with text. A file that cannot be opened is reported on standard error and counts as a file with a fault; the other files are still checked. FILE &quot;-&quot; is standard input.</source>
        <translation>Odczytuje każdy plik testu tak, jak robi to program, i wypisuje liczbę pytań oraz każdy błąd z jego miejscem (przesunięcie w bajtach, pytanie, pole): urwane pytanie, ponad 100 pytań, odstępy lub puste wiersze po ostatnim pytaniu, pole dłuższe niż jego miejsce, bajty po cudzysłowie zamykającym pole, litera odpowiedzi inna niż od A do D (A lub B dla prawda/fałsz), typ inny niż M lub T, pytanie prawda/fałsz z tekstem w odpowiedzi C lub D, pusta treść pytania, prawidłowa odpowiedź wskazująca pustą odpowiedź, pusta odpowiedź przed odpowiedzią z tekstem. Plik, którego nie da się otworzyć, jest zgłaszany na standardowym wyjściu błędów i liczy się jako plik z błędem; pozostałe pliki są nadal sprawdzane. FILE „-” to standardowe wejście.</translation>
    </message>
    <message>
        <source>0  no faults</source>
        <translation>0  brak błędów</translation>
    </message>
    <message>
        <source>1  a fault in any of the files</source>
        <translation>1  błąd w którymkolwiek z plików</translation>
    </message>
    <message>
        <source>2  unusable arguments</source>
        <translation>2  nieprzydatne argumenty</translation>
    </message>
    <message>
        <source>Test files.</source>
        <translation>Pliki testów.</translation>
    </message>
    <message>
        <source>collect: give the answers file to write with -o</source>
        <translation>collect: podaj plik odpowiedzi do zapisania przez -o</translation>
    </message>
    <message>
        <source>%1: the test was changed after the hand-out was written (fingerprint %2, not %3)</source>
        <translation>%1: test zmieniono po zapisaniu materiałów dla klasy (odcisk %2, a nie %3)</translation>
    </message>
    <message>
        <source>Reads every attempt in the drop folder of the hand-out folder SHARE (written by &quot;handout&quot;) and writes their answers under the heading student_id,name,version,answers_in_test_order, ready for &quot;grade --answers&quot;, in the order they were finished. Reading changes nothing, so it can run while the class is still writing. Named on standard error: a file that is not an attempt, an attempt on another test (its fingerprint differs; left out), a second attempt by a student (written after the first, so grade counts the first), the same attempt in two files (counted once) and a hand-in that did not finish (the student&apos;s computer hands it in at its next start).</source>
        <translation>Odczytuje każdą próbę z folderu oddawania w folderze z materiałami dla klasy SHARE (zapisanym przez „handout”) i zapisuje ich odpowiedzi pod nagłówkiem student_id,name,version,answers_in_test_order, gotowe dla „grade --answers”, w kolejności ukończenia. Odczyt niczego nie zmienia, więc może działać, gdy klasa wciąż pisze. Na standardowym wyjściu błędów są wskazywane: plik, który nie jest próbą, próba innego testu (jej odcisk się różni; pominięta), druga próba ucznia (zapisana po pierwszej, więc grade liczy pierwszą), ta sama próba w dwóch plikach (liczona raz) oraz oddanie, które się nie zakończyło (komputer ucznia odda ją przy następnym uruchomieniu).</translation>
    </message>
    <message>
        <source>0  collected, nothing to look at</source>
        <translation>0  zebrano, nie ma nic do sprawdzenia</translation>
    </message>
    <message>
        <source>3  the answers were written, but files were named to look at</source>
        <translation>3  odpowiedzi zapisano, ale wskazano pliki do sprawdzenia</translation>
    </message>
    <message>
        <source>1  SHARE is no hand-out folder, its drop folder cannot be read, or ANSWERS.csv cannot be written</source>
        <translation>1  SHARE nie jest folderem z materiałami dla klasy, jego folderu oddawania nie da się odczytać albo nie da się zapisać ANSWERS.csv</translation>
    </message>
    <message>
        <source>The hand-out folder.</source>
        <translation>Folder z materiałami dla klasy.</translation>
    </message>
    <message>
        <source>Write to FILE.</source>
        <translation>Zapisz do pliku FILE.</translation>
    </message>
    <message>
        <source>give one of %1 and %2</source>
        <translation>podaj jedną z opcji %1 lub %2</translation>
    </message>
    <message>
        <source>cannot read standard input: %1</source>
        <translation>nie można odczytać standardowego wejścia: %1</translation>
    </message>
    <message>
        <source>: the test has no questions</source>
        <translation>: test nie ma pytań</translation>
    </message>
    <message>
        <source>%1: cannot write: %2</source>
        <translation>%1: nie można zapisać: %2</translation>
    </message>
    <message>
        <source>: the PDF writer needs a QGuiApplication</source>
        <translation>: program zapisujący PDF potrzebuje QGuiApplication</translation>
    </message>
    <message>
        <source>%1: the output would be in the input folder %2, where the %3 reads its pages; nothing was written</source>
        <translation>%1: wynik znalazłby się w folderze wejściowym %2, z którego %3 czyta strony; niczego nie zapisano</translation>
    </message>
    <message>
        <source>%1: --%2 names the file of -o (%3); give each output a file of its own</source>
        <translation>%1: --%2 wskazuje plik z -o (%3); podaj każdemu wynikowi osobny plik</translation>
    </message>
    <message>
        <source>%1: --%2 names the file of --%3 (%4); give each output a file of its own</source>
        <translation>%1: --%2 wskazuje plik z --%3 (%4); podaj każdemu wynikowi osobny plik</translation>
    </message>
    <message>
        <source>Write a test as GIFT, XML, Aiken.</source>
        <translation>Zapisuje test jako GIFT, XML, Aiken.</translation>
    </message>
    <message>
        <source>Writes the test in UTF-8 to standard output or to OUT. Every question gives the credit it gives in the test: its right option full credit, every other none. A true/false question whose options read True and False becomes true/false, one with other texts a two-option multiple choice. Texts are plain text as in the test; line breaks become the format&apos;s own. Moodle XML keeps the letters A to D and the order of the options (numbered ABCD, never shuffled); GIFT has no place for them, so the platform numbers and orders the options as its own settings say; Aiken keeps them. A question that the format cannot carry as it stands is left out, named with the reason on standard error: a blank option (a platform drops it: the letters after it would shift, or no option would be right), in GIFT a text holding one of the readers&apos; stand-ins such as &quot;&amp;&amp;058;&quot;, in Moodle XML a control character other than tab. Aiken holds multiple choice only: true/false becomes options True and False, line breaks become blanks, and it also leaves out a text of one character or a text beginning like &quot;A)&quot; or &quot;ANSWER:&quot;.</source>
        <translation>Zapisuje test w UTF-8 na standardowe wyjście lub do OUT. Każde pytanie przyznaje punkty tak jak w teście: za prawidłową odpowiedź pełne, za każdą inną żadne. Pytanie prawda/fałsz, którego odpowiedzi brzmią True i False, staje się pytaniem prawda/fałsz, a z innymi tekstami: pytaniem wielokrotnego wyboru z dwiema odpowiedziami. Teksty są zwykłym tekstem, jak w teście; podziały wierszy stają się podziałami danego formatu. Moodle XML zachowuje litery od A do D i kolejność odpowiedzi (numeracja ABCD, nigdy nie mieszane); GIFT nie ma na nie miejsca, więc platforma numeruje i porządkuje odpowiedzi według własnych ustawień; Aiken je zachowuje. Pytanie, którego format nie może przenieść w obecnej postaci, jest pomijane i wskazywane z powodem na standardowym wyjściu błędów: pusta odpowiedź (platforma ją usuwa: litery po niej by się przesunęły albo żadna odpowiedź nie byłaby prawidłowa), w GIFT tekst zawierający jeden z zamienników czytników, np. „&amp;&amp;058;”, w Moodle XML znak sterujący inny niż tabulator. Aiken obsługuje tylko pytania wielokrotnego wyboru: prawda/fałsz staje się odpowiedziami True i False, podziały wierszy stają się odstępami, a pomijany jest także tekst jednoznakowy lub zaczynający się jak „A)” albo „ANSWER:”.</translation>
    </message>
    <message>
        <source>0  every question exported</source>
        <translation>0  wyeksportowano wszystkie pytania</translation>
    </message>
    <message>
        <source>3  exported, but questions were left out</source>
        <translation>3  wyeksportowano, ale pominięto pytania</translation>
    </message>
    <message>
        <source>1  nothing was exported: the file cannot be read, an answer letter names no option, no question can be exported, or OUT cannot be written</source>
        <translation>1  niczego nie wyeksportowano: nie można odczytać pliku, litera odpowiedzi nie wskazuje żadnej odpowiedzi, żadnego pytania nie da się wyeksportować albo nie można zapisać OUT</translation>
    </message>
    <message>
        <source>A test file.</source>
        <translation>Plik testu.</translation>
    </message>
    <message>
        <source>Also write the item analysis report as a PDF.</source>
        <translation>Zapisz też raport z analizą pytań jako PDF.</translation>
    </message>
    <message>
        <source>The test was printed in versions 1 to N.</source>
        <translation>Test wydrukowano w wersjach od 1 do N.</translation>
    </message>
    <message>
        <source>The answers stand in the order of each row&apos;s version as printed (print --versions N --seed S), not in the test&apos;s own order.</source>
        <translation>Odpowiedzi stoją w kolejności wydrukowanej wersji danego wiersza (print --versions N --seed S), a nie w kolejności samego testu.</translation>
    </message>
    <message>
        <source>Paper of the report: a4 or letter (default: the locale&apos;s).</source>
        <translation>Papier raportu: a4 lub letter (domyślnie: według ustawień regionalnych).</translation>
    </message>
    <message>
        <source>Grade by the decisions in this grading file (TEST.grading.json).</source>
        <translation>Oceniaj według decyzji z tego pliku oceniania (TEST.grading.json).</translation>
    </message>
    <message>
        <source>Reconcile the class with this roster (name,student ID): absent students, IDs not on it, students with two sheets.</source>
        <translation>Porównaj klasę z tą listą uczniów (imię i nazwisko, identyfikator): nieobecni, identyfikatory spoza listy, uczniowie z dwoma arkuszami.</translation>
    </message>
    <message>
        <source>Also write a result sheet for each student, a page each, as one PDF.</source>
        <translation>Zapisz też arkusz wyników dla każdego ucznia, po stronie na ucznia, w jednym PDF-ie.</translation>
    </message>
    <message>
        <source>Also write each student&apos;s result sheet as a PDF of its own into this folder, named by student ID.</source>
        <translation>Zapisz też arkusz wyników każdego ucznia jako osobny PDF w tym folderze, nazwany identyfikatorem ucznia.</translation>
    </message>
    <message>
        <source>Also write the gradebook as a spreadsheet (.xlsx).</source>
        <translation>Zapisz też dziennik ocen jako arkusz kalkulacyjny (.xlsx).</translation>
    </message>
    <message>
        <source>grade: with --answers give only the test file</source>
        <translation>grade: z --answers podaj tylko plik testu</translation>
    </message>
    <message>
        <source>grade: give the gradebook CSV to write with -o</source>
        <translation>grade: podaj plik CSV dziennika ocen do zapisania przez -o</translation>
    </message>
    <message>
        <source>grade: --versions takes a number of 1 or more</source>
        <translation>grade: --versions przyjmuje liczbę 1 lub większą</translation>
    </message>
    <message>
        <source>grade: --printed-order needs --versions</source>
        <translation>grade: --printed-order wymaga --versions</translation>
    </message>
    <message>
        <source>grade: print makes at most %1 versions, not %2</source>
        <translation>grade: print tworzy najwyżej %1 wersji, nie %2</translation>
    </message>
    <message>
        <source>grade: --seed goes with --printed-order</source>
        <translation>grade: --seed idzie w parze z --printed-order</translation>
    </message>
    <message>
        <source>grade: --paper takes a4 or letter</source>
        <translation>grade: --paper przyjmuje a4 lub letter</translation>
    </message>
    <message>
        <source>%1: these answers stand in the test&apos;s own order already, as a scan writes them; grade them without --printed-order</source>
        <translation>%1: te odpowiedzi są już w kolejności samego testu, tak jak zapisuje je skanowanie; oceń je bez --printed-order</translation>
    </message>
    <message>
        <source>grade: --%1 goes with --answers</source>
        <translation>grade: --%1 idzie w parze z --answers</translation>
    </message>
    <message>
        <source>grade: usage: tsttool grade FILE ANSWERS, or grade FILE --answers CSV -o OUT (see tsttool grade --help)</source>
        <translation>grade: użycie: tsttool grade FILE ANSWERS albo grade FILE --answers CSV -o OUT (zob. tsttool grade --help)</translation>
    </message>
    <message>
        <source>Grade answers, or a whole class.</source>
        <translation>Oceń odpowiedzi lub całą klasę.</translation>
    </message>
    <message>
        <source>0  graded (with --answers: every row)</source>
        <translation>0  ocenione (z --answers: każdy wiersz)</translation>
    </message>
    <message>
        <source>3  --answers: the gradebook was written, but rows were left out</source>
        <translation>3  --answers: dziennik ocen zapisano, ale pominięto wiersze</translation>
    </message>
    <message>
        <source>1  the file cannot be read as a test, or has no questions; the CSV cannot be read, no row could be graded (nothing is written), or an output cannot be written</source>
        <translation>1  pliku nie da się odczytać jako testu albo nie ma on pytań; nie da się odczytać CSV, żadnego wiersza nie dało się ocenić (niczego nie zapisano) albo nie można zapisać wyniku</translation>
    </message>
    <message>
        <source>2  unusable arguments, also ANSWERS of the wrong length or with other letters, or --printed-order on a scan&apos;s answers</source>
        <translation>2  nieprzydatne argumenty, także ANSWERS o złej długości lub z innymi literami albo --printed-order przy odpowiedziach ze skanowania</translation>
    </message>
    <message>
        <source>The letters chosen, one a question.</source>
        <translation>Wybrane litery, po jednej na pytanie.</translation>
    </message>
    <message>
        <source>The class (name,student ID); with --show-roster students pick from it.</source>
        <translation>Klasa (name,student ID); z --show-roster uczniowie wybierają z niej siebie.</translation>
    </message>
    <message>
        <source>Put the roster&apos;s names and IDs (nothing else) on the share.</source>
        <translation>Umieść w udziale imiona i nazwiska oraz identyfikatory z listy uczniów (nic więcej).</translation>
    </message>
    <message>
        <source>The class&apos;s name shown to students (the test&apos;s name when not given).</source>
        <translation>Nazwa klasy pokazywana uczniom (gdy nie podano: nazwa testu).</translation>
    </message>
    <message>
        <source>handout: the test and the share are files, not &quot;-&quot;</source>
        <translation>handout: test i udział to pliki, a nie „-”</translation>
    </message>
    <message>
        <source>handout: --show-roster needs --roster</source>
        <translation>handout: --show-roster wymaga --roster</translation>
    </message>
    <message>
        <source>Writes into the folder SHARE (made when missing; a folder on a share the school has) what a class needs to take the test FILE on screen: the test, a class file (handout.json: the title, the test&apos;s fingerprint, whether the roster is shown, the drop folder&apos;s name) and an empty drop folder, handed-in. With --roster and --show-roster the roster&apos;s names and IDs, and nothing else, go into roster.csv for students to pick from; otherwise students type their ID and name. brevoxtest opened on SHARE&apos;s test asks who the student is before Begin, and on Finished hands the attempt in as a file of its own in the drop folder; &quot;collect&quot; reads them. A SHARE that holds a hand-out (or any of its files) already is refused: nothing handed in is ever replaced. The test file holds its answer key, as the test format does: a student who opens it in a text editor can read it.</source>
        <translation>Zapisuje do folderu SHARE (tworzonego, gdy go brak; np. folderu w udziale sieciowym szkoły) to, czego klasa potrzebuje, by rozwiązać test FILE na ekranie: test, plik klasy (handout.json: tytuł, odcisk testu, czy lista uczniów jest pokazywana, nazwa folderu oddawania) oraz pusty folder oddawania handed-in. Z --roster i --show-roster imiona i nazwiska oraz identyfikatory z listy uczniów, i nic więcej, trafiają do roster.csv, aby uczniowie wybrali z niej siebie; w przeciwnym razie uczniowie wpisują swój identyfikator oraz imię i nazwisko. brevoxtest otwarty na teście z SHARE pyta, kim jest uczeń, przed rozpoczęciem, a po zakończeniu oddaje próbę jako osobny plik w folderze oddawania; „collect” je odczytuje. SHARE, który zawiera już materiały dla klasy (lub którykolwiek z ich plików), jest odrzucany: nic oddanego nigdy nie zostaje zastąpione. Plik testu zawiera klucz odpowiedzi, jak przewiduje format testu: uczeń, który otworzy go w edytorze tekstu, może go odczytać.</translation>
    </message>
    <message>
        <source>0  written</source>
        <translation>0  zapisano</translation>
    </message>
    <message>
        <source>1  the test or the roster cannot be read, SHARE holds a hand-out already, or cannot be written</source>
        <translation>1  nie da się odczytać testu lub listy uczniów, SHARE zawiera już materiały dla klasy albo nie da się go zapisać</translation>
    </message>
    <message>
        <source>The test file.</source>
        <translation>Plik testu.</translation>
    </message>
    <message>
        <source>The folder to write the hand-out into.</source>
        <translation>Folder, do którego zapisać materiały dla klasy.</translation>
    </message>
    <message>
        <source>Import only questions N to M (or N alone) of those that can be imported, at most 100.</source>
        <translation>Importuj tylko pytania od N do M (lub samo N) spośród tych, które da się zaimportować, najwyżej 100.</translation>
    </message>
    <message>
        <source>import: --questions: </source>
        <translation>import: --questions: </translation>
    </message>
    <message>
        <source>import: give the test file to write with -o</source>
        <translation>import: podaj plik testu do zapisania przez -o</translation>
    </message>
    <message>
        <source>Make a test from another format.</source>
        <translation>Tworzy test z innego formatu.</translation>
    </message>
    <message>
        <source>0  every question imported</source>
        <translation>0  zaimportowano wszystkie pytania</translation>
    </message>
    <message>
        <source>3  the test was written, but questions were skipped</source>
        <translation>3  test zapisano, ale pominięto pytania</translation>
    </message>
    <message>
        <source>1  nothing was written: unreadable input, no question, more than 100 without --questions, or TEST.tst cannot be written</source>
        <translation>1  niczego nie zapisano: nieczytelne wejście, brak pytań, ponad 100 pytań bez --questions albo nie da się zapisać TEST.tst</translation>
    </message>
    <message>
        <source>A GIFT, Moodle XML, Aiken or CSV file.</source>
        <translation>Plik GIFT, Moodle XML, Aiken lub CSV.</translation>
    </message>
    <message>
        <source>N versions (1 to %1), each with its questions and options in another order.</source>
        <translation>N wersji (od 1 do %1), każda z pytaniami i odpowiedziami w innej kolejności.</translation>
    </message>
    <message>
        <source>The number (0 to 4294967295) that the versions are made from; the same seed makes the same versions. Default: one taken from the test.</source>
        <translation>Liczba (od 0 do 4294967295), z której powstają wersje; to samo ziarno daje te same wersje. Domyślnie: wzięte z testu.</translation>
    </message>
    <message>
        <source>a4 (the default) or letter.</source>
        <translation>a4 (domyślnie) lub letter.</translation>
    </message>
    <message>
        <source>The title; default: the test file&apos;s name without its extension.</source>
        <translation>Tytuł; domyślnie: nazwa pliku testu bez rozszerzenia.</translation>
    </message>
    <message>
        <source>Write the answer keys to FILE (a PDF of their own).</source>
        <translation>Zapisz klucze odpowiedzi do pliku FILE (osobnego PDF-a).</translation>
    </message>
    <message>
        <source>print: give the PDF file to write with -o</source>
        <translation>print: podaj plik PDF do zapisania przez -o</translation>
    </message>
    <message>
        <source>Print a hand-out and its keys.</source>
        <translation>Drukuje test dla uczniów i jego klucze.</translation>
    </message>
    <message>
        <source>Writes the hand-out as a PDF: a title (--title, else the file&apos;s name without its extension), a line for the name and the date, the numbered questions with their options lettered A to D (A and B for true/false; a blank option is left off), and &quot;Page N of M&quot; on every page. No answer is printed on it: --key writes the answer keys to a PDF of their own. With --versions N the hand-out holds N versions one after the other, each with its questions and the options of each multiple-choice question in another order (true/false keeps True, False; a blank option never comes before a filled one), each page naming its version, and the key file holds one key a version. The same seed makes the same versions; without --seed the seed is taken from the test, so the versions of one test, and its answer sheets, always agree. Warns of every fault that check reports in the test, such as a right answer that names a blank option. Needs no display.</source>
        <translation>Zapisuje test dla uczniów jako PDF: tytuł (--title, w przeciwnym razie nazwa pliku bez rozszerzenia), wiersz na imię i nazwisko oraz datę, ponumerowane pytania z odpowiedziami oznaczonymi literami od A do D (A i B dla prawda/fałsz; pusta odpowiedź jest pomijana) oraz „Page N of M” na każdej stronie. Nie drukuje się na nim żadnej odpowiedzi: --key zapisuje klucze odpowiedzi do osobnego PDF-a. Z --versions N test zawiera N wersji jedna po drugiej, każdą z pytaniami i odpowiedziami każdego pytania wielokrotnego wyboru w innej kolejności (prawda/fałsz zachowuje True, False; pusta odpowiedź nigdy nie stoi przed wypełnioną), każda strona podaje swoją wersję, a plik kluczy zawiera po jednym kluczu na wersję. To samo ziarno daje te same wersje; bez --seed ziarno jest brane z testu, więc wersje jednego testu i jego karty odpowiedzi zawsze się zgadzają. Ostrzega o każdym błędzie testu, który zgłasza check, np. o prawidłowej odpowiedzi wskazującej pustą odpowiedź. Nie wymaga ekranu.</translation>
    </message>
    <message>
        <source>1  the file cannot be read as a test or has no questions, or a PDF cannot be written</source>
        <translation>1  pliku nie da się odczytać jako testu albo nie ma on pytań, albo nie da się zapisać PDF-a</translation>
    </message>
    <message>
        <source>Write a PDF with every sheet read, its marks circled and each undecided question highlighted.</source>
        <translation>Zapisz PDF z każdą odczytaną kartą, z zakreślonymi znakami i wyróżnionym każdym nierozstrzygniętym pytaniem.</translation>
    </message>
    <message>
        <source>The class (name,student ID): an ID bubbled that is not on it is undecided.</source>
        <translation>Klasa (name,student ID): zaznaczony identyfikator spoza niej jest nierozstrzygnięty.</translation>
    </message>
    <message>
        <source>scan: give the answers file to write with -o</source>
        <translation>scan: podaj plik odpowiedzi do zapisania przez -o</translation>
    </message>
    <message>
        <source>Read marked sheets into a CSV.</source>
        <translation>Odczytuje wypełnione karty do pliku CSV.</translation>
    </message>
    <message>
        <source>0  every page read, nothing undecided</source>
        <translation>0  odczytano każdą stronę, nic nie jest nierozstrzygnięte</translation>
    </message>
    <message>
        <source>3  the answers were written, but pages were not graded, or questions or IDs are undecided</source>
        <translation>3  odpowiedzi zapisano, ale nie oceniono stron albo pytania lub identyfikatory są nierozstrzygnięte</translation>
    </message>
    <message>
        <source>1  the test or an input cannot be read, no sheet could be read, or ANSWERS.csv cannot be written</source>
        <translation>1  nie da się odczytać testu lub wejścia, żadnej karty nie dało się odczytać albo nie da się zapisać ANSWERS.csv</translation>
    </message>
    <message>
        <source>Scanned PDFs, images, or folders of them.</source>
        <translation>Zeskanowane pliki PDF, obrazy lub foldery z nimi.</translation>
    </message>
    <message>
        <source>A CSV of the students, name then student ID: one sheet each.</source>
        <translation>Plik CSV z uczniami, imię i nazwisko, potem identyfikator: po jednej karcie na ucznia.</translation>
    </message>
    <message>
        <source>sheets: give the PDF file to write with -o</source>
        <translation>sheets: podaj plik PDF do zapisania przez -o</translation>
    </message>
    <message>
        <source>Print answer sheets to scan.</source>
        <translation>Drukuje karty odpowiedzi do skanowania.</translation>
    </message>
    <message>
        <source>Writes answer sheets as a PDF, one page a sheet: bubbles A to D (A and B for true/false) for every question in the order of its version, four corner marks, and a code carrying the test&apos;s fingerprint, the version and the page, so a scanned sheet needs no other file. With --roster (UTF-8 CSV: name, student ID; an optional heading row begins with &quot;name&quot;): one sheet a student, the name and ID printed and in the code, the versions handed out in turn. Without: one blank sheet a version, with a name line and bubbles for an ID of up to 10 digits, to copy. Give the same --versions and --seed as to print. Needs no display.</source>
        <translation>Zapisuje karty odpowiedzi jako PDF, po karcie na stronę: kółka od A do D (A i B dla prawda/fałsz) dla każdego pytania w kolejności jego wersji, cztery znaczniki narożne oraz kod z odciskiem testu, wersją i stroną, dzięki czemu zeskanowana karta nie potrzebuje żadnego innego pliku. Z --roster (CSV w UTF-8: imię i nazwisko, identyfikator; opcjonalny wiersz nagłówka zaczyna się od „name”): po karcie na ucznia, z wydrukowanym imieniem i nazwiskiem oraz identyfikatorem, także w kodzie, a wersje są rozdawane po kolei. Bez niej: po jednej pustej karcie na wersję, z wierszem na imię i nazwisko oraz kółkami na identyfikator do 10 cyfr, do skopiowania. Podaj te same --versions i --seed co dla print. Nie wymaga ekranu.</translation>
    </message>
    <message>
        <source>1  the test or the roster cannot be read (the message names the line), or the PDF cannot be written</source>
        <translation>1  nie da się odczytać testu lub listy uczniów (komunikat wskazuje wiersz) albo nie da się zapisać PDF-a</translation>
    </message>
    <message>
        <source>Print JSON for scripts.</source>
        <translation>Wypisz JSON dla skryptów.</translation>
    </message>
    <message>
        <source>Print a test in readable form.</source>
        <translation>Wypisuje test w czytelnej postaci.</translation>
    </message>
    <message>
        <source>Prints every question with its type, its options lettered A to D and the right letter, trailing blanks trimmed. With --json: an object with &quot;file&quot;, &quot;questionCount&quot; and &quot;questions&quot;, each with &quot;number&quot;, &quot;type&quot;, &quot;question&quot;, &quot;options&quot; (all four) and &quot;answer&quot;.</source>
        <translation>Wypisuje każde pytanie z jego typem, odpowiedziami oznaczonymi literami od A do D i literą prawidłowej odpowiedzi, bez końcowych odstępów. Z --json: obiekt z polami &quot;file&quot;, &quot;questionCount&quot; i &quot;questions&quot;, każde pytanie z polami &quot;number&quot;, &quot;type&quot;, &quot;question&quot;, &quot;options&quot; (wszystkie cztery) i &quot;answer&quot;.</translation>
    </message>
    <message>
        <source>0  shown</source>
        <translation>0  wypisano</translation>
    </message>
    <message>
        <source>1  the file cannot be read as a test</source>
        <translation>1  pliku nie da się odczytać jako testu</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Pokaż tę pomoc.</translation>
    </message>
    <message>
        <source>Read and write test files in this code page (874, 1250 to 1258; also cp1250, windows-1250) instead of the locale&apos;s.</source>
        <translation>Odczytuj i zapisuj pliki testów w tej stronie kodowej (874, od 1250 do 1258; także cp1250, windows-1250) zamiast w stronie kodowej ustawień regionalnych.</translation>
    </message>
    <message>
        <source>--code-page needs a name (known: %1)</source>
        <translation>--code-page wymaga nazwy (znane: %1)</translation>
    </message>
    <message>
        <source>unknown code page &quot;%1&quot; (known: %2)</source>
        <translation>nieznana strona kodowa „%1” (znane: %2)</translation>
    </message>
    <message>
        <source>Usage: %1 %2
</source>
        <translation>Użycie: %1 %2
</translation>
    </message>
    <message>
        <source>
Exit status:
</source>
        <translation>
Kod wyjścia:
</translation>
    </message>
    <message>
        <source>%1: %2 (see %3 %1 --help)</source>
        <translation>%1: %2 (zob. %3 %1 --help)</translation>
    </message>
    <message>
        <source>%1: usage: %2 %3 (see %2 %1 --help)</source>
        <translation>%1: użycie: %2 %3 (zob. %2 %1 --help)</translation>
    </message>
    <message>
        <source>Usage: tsttool COMMAND [OPTIONS] ARGUMENTS
Checks, shows, grades, converts and prints the test files (.tst) of Brevox Test.

Commands:
</source>
        <translation>Użycie: tsttool POLECENIE [OPCJE] ARGUMENTY
Sprawdza, pokazuje, ocenia, konwertuje i drukuje pliki testów (.tst) programu Brevox Test.

Polecenia:
</translation>
    </message>
    <message>
        <source>help [COMMAND]</source>
        <translation>help [POLECENIE]</translation>
    </message>
    <message>
        <source>Show this help, or a command&apos;s.</source>
        <translation>Pokaż tę pomoc lub pomoc polecenia.</translation>
    </message>
    <message>
        <source>
Options:
  -h, --help     Show this help; after a command, that command&apos;s help.
  --version      Show the version.
  --code-page NAME
                 Read and write test files in this code page (874, 1250 to
                 1258; also cp1250, windows-1250) instead of the locale&apos;s;
                 before or after the command.

Exit status:
  0  success
  1  a fault in a test file, or a file that cannot be read or written
  2  unusable arguments
  3  import or export: the file was written, but questions were left out;
     grade --answers: the gradebook was written, but rows were left out;
     scan: the answers were written, but pages were not graded or need review

Messages go to standard error, one line each, naming the file and the place;
control characters from a file or a file name are shown as escapes (\x1b).
A FILE of &quot;-&quot; is standard input, an output of &quot;-&quot; standard output.
Output files are replaced whole or not at all; an output that is one of the
command&apos;s inputs is refused, and a device or pipe is written to, not replaced.
Run &quot;tsttool COMMAND --help&quot; for the details of a command.
</source>
        <translation>
Opcje:
  -h, --help     Pokaż tę pomoc; po poleceniu: pomoc tego polecenia.
  --version      Pokaż wersję.
  --code-page NAZWA
                 Odczytuj i zapisuj pliki testów w tej stronie kodowej (874,
                 od 1250 do 1258; także cp1250, windows-1250) zamiast w stronie
                 kodowej ustawień regionalnych; przed poleceniem lub po nim.

Kod wyjścia:
  0  powodzenie
  1  błąd w pliku testu albo plik, którego nie da się odczytać lub zapisać
  2  nieprzydatne argumenty
  3  import lub eksport: plik zapisano, ale pominięto pytania;
     grade --answers: dziennik ocen zapisano, ale pominięto wiersze;
     scan: odpowiedzi zapisano, ale nie oceniono stron lub trzeba je przejrzeć

Komunikaty trafiają na standardowe wyjście błędów, po jednym wierszu, z nazwą
pliku i miejscem; znaki sterujące z pliku lub nazwy pliku są pokazywane jako
sekwencje ucieczki (\x1b).
FILE równe „-” to standardowe wejście, wynik „-” to standardowe wyjście.
Pliki wynikowe są zastępowane w całości albo wcale; wynik, który jest jednym
z wejść polecenia, jest odrzucany, a do urządzenia lub potoku się pisze,
zamiast je zastępować.
Uruchom „tsttool POLECENIE --help”, aby poznać szczegóły polecenia.
</translation>
    </message>
    <message>
        <source>standard output: cannot write: %1</source>
        <translation>standardowe wyjście: nie można zapisać: %1</translation>
    </message>
    <message>
        <source> (see tsttool --help)</source>
        <translation> (zob. tsttool --help)</translation>
    </message>
    <message>
        <source>no command given (see tsttool --help)</source>
        <translation>nie podano polecenia (zob. tsttool --help)</translation>
    </message>
    <message>
        <source>help: no command &quot;%1&quot; (see tsttool --help)</source>
        <translation>help: nie ma polecenia „%1” (zob. tsttool --help)</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot; (see tsttool --help)</source>
        <translation>nieznane polecenie „%1” (zob. tsttool --help)</translation>
    </message>
    <message>
        <source>the stream refused the text</source>
        <translation>strumień nie przyjął tekstu</translation>
    </message>
    <message>
        <source>tsttool: scanning page %1 of %2</source>
        <translation>tsttool: skanowanie strony %1 z %2</translation>
    </message>
    <message>
        <source>Grade the class in CSV (student_id,name,version,answers), or in a folder of such files read as one.</source>
        <translation>Oceń klasę z pliku CSV (student_id,name,version,answers) lub z folderu takich plików wczytywanych jako jeden.</translation>
    </message>
    <message>
        <source>Grades ANSWERS, one letter A, B, C or D a question (for example ABDC), as the test-taking program does and prints what its results window shows: the three score lines, then the answers four to a row, a wrong one framed by X. With --answers: grades every row of CSV (student_id,name,version,answers; the heading is optional; CSV &quot;-&quot; or a pipe is read whole first; a folder: its .csv files, as the shards of a scan write them, read as one in the order of their names, numbers as numbers) by the same rule into the gradebook CSV OUT: student_id, name, version, right, percent, then Q1, Q2, ... holding each letter, a wrong one framed by X (XBX). In answers, a question&apos;s letter is A-D, a blank or - for no answer, * for an undecided mark (never right), in the test&apos;s own question order; with --printed-order, in the order of the row&apos;s version as print --versions N --seed S printed it (give grade the same --versions and --seed), and put back; a scan&apos;s answers, whose heading names them answers_in_test_order, are refused with --printed-order. Each student with undecided answers is named on standard error with how many were counted wrong, so that the sheets are reviewed. A row that cannot be graded (fields missing, a version outside 1..N with --versions N, the wrong number of answers, other letters) is reported with its line and left out. Text fields that begin with = + - @ get a leading &apos; so that spreadsheets never run them as formulas. --report writes the item analysis: test figures (mean, median, standard deviation, KR-20, standard error), a score histogram, each question&apos;s facility and discrimination, its options as bars with the key marked, and flags in words. Needs no display. --grading JSON grades by the teacher&apos;s decisions (accepted letters, dropped questions, credit for all, points, a penalty for a wrong answer, the pass mark; see the README): the gradebook adds points, points_percent and, with a pass mark, passed, and the report states the decisions on its first page. --roster CSV lists students without a row as absent and rows whose ID is not on the roster; of a student&apos;s two sheets the first counts and the others are left out. --student-sheets PDF writes a page for each student (score, each answer beside the key, numbered as the student&apos;s version printed them with --versions N), --student-sheets-folder FOLDER a PDF each named by ID, --xlsx XLSX the gradebook as a spreadsheet with numbers as numbers.</source>
        <translation>Ocenia ANSWERS, po jednej literze A, B, C lub D na pytanie (np. ABDC), tak jak program do rozwiązywania testów, i wypisuje to, co pokazuje jego okno wyników: trzy wiersze wyniku, a potem odpowiedzi po cztery w wierszu, złą otoczoną literą X. Z --answers: ocenia każdy wiersz CSV (student_id,name,version,answers; nagłówek jest opcjonalny; CSV „-” lub potok jest najpierw wczytywany w całości; folder: jego pliki .csv, tak jak zapisują je części skanowania, wczytywane jako jeden plik w kolejności ich nazw, z numerami porządkowanymi jak liczby) według tej samej zasady do dziennika ocen CSV OUT: student_id, name, version, right, percent, a potem Q1, Q2, ... z literą każdej odpowiedzi, złą otoczoną X (XBX). W odpowiedziach litera pytania to A-D, odstęp lub - gdy brak odpowiedzi, * dla nierozstrzygniętego znaku (nigdy nie jest prawidłowy), w kolejności pytań samego testu; z --printed-order w kolejności wersji danego wiersza, tak jak wydrukował ją print --versions N --seed S (podaj grade te same --versions i --seed), i przywracane; odpowiedzi ze skanowania, których nagłówek nazywa je answers_in_test_order, są z --printed-order odrzucane. Każdy uczeń z nierozstrzygniętymi odpowiedziami jest wskazywany na standardowym wyjściu błędów z liczbą odpowiedzi uznanych za złe, aby przejrzeć jego karty. Wiersz, którego nie da się ocenić (brak pól, wersja spoza 1..N przy --versions N, zła liczba odpowiedzi, inne litery), jest zgłaszany z numerem wiersza i pomijany. Pola tekstowe zaczynające się od = + - @ dostają na początku &apos;, aby arkusze kalkulacyjne nigdy nie wykonały ich jako formuł. --report zapisuje analizę pytań: wskaźniki testu (średnia, mediana, odchylenie standardowe, KR-20, błąd standardowy), histogram wyników, łatwość i moc różnicującą każdego pytania, jego odpowiedzi jako słupki z zaznaczonym kluczem oraz słowne ostrzeżenia. Nie wymaga ekranu. --grading JSON ocenia według decyzji nauczyciela (uznane litery, usunięte pytania, zaliczenie wszystkim, punkty, kara za złą odpowiedź, próg zaliczenia; zob. README): dziennik ocen dostaje kolumny points, points_percent oraz, z progiem zaliczenia, passed, a raport podaje decyzje na pierwszej stronie. --roster CSV wymienia uczniów bez wiersza jako nieobecnych oraz wiersze, których identyfikatora nie ma na liście; z dwóch kart ucznia liczy się pierwsza, a pozostałe są pomijane. --student-sheets PDF zapisuje stronę dla każdego ucznia (wynik, każda odpowiedź obok klucza, numeracja jak w wydrukowanej wersji ucznia przy --versions N), --student-sheets-folder FOLDER osobny PDF dla każdego, nazwany identyfikatorem, --xlsx XLSX dziennik ocen jako arkusz kalkulacyjny z liczbami jako liczbami.</translation>
    </message>
    <message>
        <source>Write a bank of any size as tests of 100 questions, in its order: -o NAME.tst writes NAME-1.tst, NAME-2.tst, ...</source>
        <translation>Zapisz bank dowolnej wielkości jako testy po 100 pytań, w jego kolejności: -o NAME.tst zapisuje NAME-1.tst, NAME-2.tst, ...</translation>
    </message>
    <message>
        <source>import: --split writes files of its own: give -o NAME.tst, without --questions</source>
        <translation>import: --split zapisuje własne pliki: podaj -o NAME.tst, bez --questions</translation>
    </message>
    <message>
        <source>Reads UTF-8 GIFT, Moodle XML, Aiken or CSV and writes a test file and its companion .lyt file. Imported: multiple choice with exactly one right answer and at most four options, and true/false (options True and False, answer A for true, B for false). Every other question is reported with its line and skipped; in Moodle XML also with its number and name. GIFT and Moodle XML are read as the learning platform reads them: GIFT true/false is {T}, {TRUE}, {F} or {FALSE} in capitals ({t} is a short-answer question there), and in Moodle XML an answer of fraction 100 is right and every other must be 0. HTML (GIFT [html], Moodle XML&apos;s default) becomes the text it shows: tags dropped, entities decoded, &lt;br&gt;, paragraphs, list items and table cells as line breaks, with a warning when an image, a table, a sound, a video or other content that a test cannot show was lost; GIFT [markdown] becomes its text without the marks. A GIFT question with text after its braces is a missing word: the braces become _____. A question whose text shows nothing is skipped. Moodle XML is read as it streams, its pictures dropped as they pass, whatever its size; GIFT, Aiken and CSV are read whole, and input over 64 MB is refused. Aiken: a question line, two to four option lines &quot;A) text&quot; or &quot;A. text&quot;, then &quot;ANSWER: X&quot;. CSV rows are: question, options A to D, answer letter, type (M or T), separated by commas or, as many spreadsheets write them, semicolons; a first row of column names is a heading and passed over. Texts longer than their fields are cut, with a warning naming the question. A test holds at most 100 questions: a bigger bank is refused unless --questions picks at most 100 of them, counted over the questions that can be imported in the order of the file (a bank of 150 becomes two tests with --questions 1-100 and --questions 101-150; a range past the end stops at the last question); --split -o NAME.tst writes all of them in one pass, 100 a test, as NAME-1.tst, NAME-2.tst ... Nothing is written when the import fails.</source>
        <translation>Odczytuje GIFT, Moodle XML, Aiken lub CSV w UTF-8 i zapisuje plik testu oraz towarzyszący mu plik .lyt. Importowane są: pytania wielokrotnego wyboru z dokładnie jedną prawidłową odpowiedzią i najwyżej czterema odpowiedziami oraz pytania prawda/fałsz (odpowiedzi True i False, odpowiedź A dla prawdy, B dla fałszu). Każde inne pytanie jest zgłaszane z numerem wiersza i pomijane; w Moodle XML także z numerem i nazwą. GIFT i Moodle XML są odczytywane tak, jak odczytuje je platforma e-learningowa: prawda/fałsz w GIFT to {T}, {TRUE}, {F} lub {FALSE} wielkimi literami ({t} jest tam pytaniem z krótką odpowiedzią), a w Moodle XML odpowiedź z fraction 100 jest prawidłowa, a każda inna musi mieć 0. HTML (GIFT [html], domyślny w Moodle XML) staje się tekstem, który pokazuje: znaczniki są usuwane, encje dekodowane, &lt;br&gt;, akapity, elementy list i komórki tabel stają się podziałami wierszy, z ostrzeżeniem, gdy utracono obraz, tabelę, dźwięk, film lub inną treść, której test nie może pokazać; GIFT [markdown] staje się swoim tekstem bez znaczników. Pytanie GIFT z tekstem po nawiasach klamrowych to pytanie z brakującym słowem: nawiasy stają się _____. Pytanie, którego tekst niczego nie pokazuje, jest pomijane. Moodle XML jest odczytywany strumieniowo, a jego obrazy są odrzucane w trakcie, bez względu na jego rozmiar; GIFT, Aiken i CSV są wczytywane w całości, a wejście powyżej 64 MB jest odrzucane. Aiken: wiersz pytania, od dwóch do czterech wierszy odpowiedzi „A) tekst” lub „A. tekst”, potem „ANSWER: X”. Wiersze CSV to: pytanie, odpowiedzi od A do D, litera prawidłowej odpowiedzi, typ (M lub T), rozdzielone przecinkami lub, jak zapisuje je wiele arkuszy kalkulacyjnych, średnikami; pierwszy wiersz z nazwami kolumn jest nagłówkiem i zostaje pominięty. Teksty dłuższe niż ich pola są przycinane, z ostrzeżeniem wskazującym pytanie. Test mieści najwyżej 100 pytań: większy bank jest odrzucany, chyba że --questions wybierze z niego najwyżej 100, licząc pytania, które da się zaimportować, w kolejności pliku (bank 150 pytań staje się dwoma testami z --questions 1-100 i --questions 101-150; zakres wychodzący poza koniec kończy się na ostatnim pytaniu); --split -o NAME.tst zapisuje je wszystkie za jednym razem, po 100 na test, jako NAME-1.tst, NAME-2.tst ... Gdy import się nie powiedzie, niczego się nie zapisuje.</translation>
    </message>
    <message>
        <source>Read only share K of N of the pages (in the order listed), for scans run side by side; grade --answers FOLDER reads their files as one.</source>
        <translation>Odczytaj tylko część K z N stron (w podanej kolejności), dla skanowań działających równolegle; grade --answers FOLDER odczytuje ich pliki jako jeden.</translation>
    </message>
    <message>
        <source>Reads the answer sheets that &quot;sheets&quot; made for the test FILE, marked and then scanned or photographed. INPUT is a PDF (every page), an image (PNG, JPEG, TIFF), or a folder of them. Writes a row a sheet, under the heading student_id,name,version,answers_in_test_order: the ID (bubbled, or from a roster&apos;s sheet), the roster&apos;s name, the version (0: the test&apos;s own order), and one character a question in the test&apos;s own order: A to D, - blank, * undecided. Each question is judged against the sheet&apos;s own empty and filled bubbles: one bubble clearly marked (filled, ticked, crossed or evenly filled in light pencil) with the others empty is read; it never guesses: two marks on a question, a half fill or the shadow of an erasure beside a mark make the question undecided, and the sheet is reported for review. A sheet whose bubbled ID cannot be decided, is not filled in, or (with --roster) is not on the roster is written with the ID * and reported for review; grade leaves such a row out, naming its line, until an ID is put in. --review writes a PDF of every sheet found, each mark read circled (green where the question was decided, red where not) and each undecided question highlighted and named by the test&apos;s number and the number printed on the sheet; a sheet found but not graded says why. A page of another test, a page without a sheet and a second sheet of the same student are reported by file and page and not graded; so are a page with two sheets on it (one is read), a page that takes more than 60 s, and an input that gives no page: a PDF without pages or with a password, a file that cannot be opened, what a folder holds that is no file (a FIFO, a device, a broken link: never opened) and an empty folder. Every page of a multi-page TIFF is read; a folder&apos;s sub-folders one level deep. An output inside a folder given as INPUT is refused: it would be read as a scan. --shard K/N reads only the K-th of N even shares of the pages, in the order listed, so that N scans run side by side (GNU parallel, a batch system&apos;s job array) each write their own answers; grade --answers FOLDER reads the folder of them as one, in the order of their names.</source>
        <translation>Odczytuje karty odpowiedzi, które „sheets” utworzyło dla testu FILE, wypełnione, a potem zeskanowane lub sfotografowane. INPUT to PDF (każda strona), obraz (PNG, JPEG, TIFF) albo folder z nimi. Zapisuje po wierszu na kartę, pod nagłówkiem student_id,name,version,answers_in_test_order: identyfikator (zaznaczony albo z karty z listy uczniów), imię i nazwisko z listy, wersję (0: kolejność samego testu) i po jednym znaku na pytanie w kolejności samego testu: od A do D, - puste, * nierozstrzygnięte. Każde pytanie jest oceniane względem pustych i wypełnionych kółek tej samej karty: odczytywane jest jedno wyraźnie zaznaczone kółko (wypełnione, odhaczone, przekreślone lub równo zamalowane miękkim ołówkiem), gdy pozostałe są puste; program nigdy nie zgaduje: dwa znaki przy pytaniu, połowiczne wypełnienie lub ślad wymazania obok znaku czynią pytanie nierozstrzygniętym, a karta jest zgłaszana do przejrzenia. Karta, której zaznaczonego identyfikatora nie da się rozstrzygnąć, który nie jest wypełniony lub (z --roster) nie ma go na liście, jest zapisywana z identyfikatorem * i zgłaszana do przejrzenia; grade pomija taki wiersz, wskazując jego numer, dopóki nie zostanie wpisany identyfikator. --review zapisuje PDF każdej znalezionej karty, z zakreślonym każdym odczytanym znakiem (na zielono, gdzie pytanie rozstrzygnięto, na czerwono, gdzie nie), wyróżnionym każdym nierozstrzygniętym pytaniem i podanym jego numerem w teście oraz numerem wydrukowanym na karcie; karta znaleziona, ale nieoceniona, podaje powód. Strona innego testu, strona bez karty i druga karta tego samego ucznia są zgłaszane z plikiem i stroną i nie są oceniane; podobnie strona z dwiema kartami (odczytywana jest jedna), strona, która zajmuje ponad 60 s, oraz wejście bez stron: PDF bez stron lub z hasłem, plik, którego nie da się otworzyć, to, co w folderze nie jest plikiem (FIFO, urządzenie, zerwane dowiązanie: nigdy nie otwierane), oraz pusty folder. Odczytywana jest każda strona wielostronicowego pliku TIFF; podfoldery folderu do jednego poziomu w głąb. Wynik wewnątrz folderu podanego jako INPUT jest odrzucany: zostałby odczytany jako skan. --shard K/N odczytuje tylko K-tą z N równych części stron, w podanej kolejności, aby N skanowań działających równolegle (GNU parallel, tablica zadań systemu wsadowego) zapisywało każde własne odpowiedzi; grade --answers FOLDER odczytuje ich folder jako jeden, w kolejności nazw.</translation>
    </message>
    <message>
        <source>Collect the attempts handed in.</source>
        <translation>Zbiera oddane próby.</translation>
    </message>
    <message>
        <source>Hand a test out on a share.</source>
        <translation>Udostępnia test w folderze sieciowym.</translation>
    </message>
</context>
<context>
    <name>TypedRowDialog</name>
    <message>
        <source>Type a Row</source>
        <translation>Wpisz wiersz</translation>
    </message>
    <message>
        <source>For a sheet that could not be scanned: the row is added to the class&apos;s answers file and the class graded again.</source>
        <translation>Dla karty, której nie dało się zeskanować: wiersz zostanie dodany do pliku odpowiedzi klasy, a klasa oceniona ponownie.</translation>
    </message>
    <message>
        <source>Student ID</source>
        <translation>Identyfikator ucznia</translation>
    </message>
    <message>
        <source>Student &amp;ID:</source>
        <translation>&amp;Identyfikator ucznia:</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Imię i nazwisko</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>I&amp;mię i nazwisko:</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Wersja</translation>
    </message>
    <message>
        <source>0 (the test&apos;s own order)</source>
        <translation>0 (kolejność samego testu)</translation>
    </message>
    <message>
        <source>&amp;Version:</source>
        <translation>&amp;Wersja:</translation>
    </message>
    <message>
        <source>Answers</source>
        <translation>Odpowiedzi</translation>
    </message>
    <message>
        <source>%1 letters: A-D, - for none, * undecided</source>
        <translation>%1 liter: A-D, - gdy brak, * nierozstrzygnięte</translation>
    </message>
    <message>
        <source>&amp;Answers:</source>
        <translation>&amp;Odpowiedzi:</translation>
    </message>
    <message>
        <source>Type the answers as the student&apos;s sheet has them: in the order the student&apos;s version printed the questions, with the letters printed there.</source>
        <translation>Wpisz odpowiedzi tak, jak ma je karta ucznia: w kolejności pytań z wydruku wersji ucznia, z wydrukowanymi tam literami.</translation>
    </message>
    <message>
        <source>Type the answers in the test&apos;s own order, as the answers file holds them: question 1 of the test first, each with the letter of its option in the test (not as a scrambled version printed it).</source>
        <translation>Wpisz odpowiedzi w kolejności samego testu, tak jak przechowuje je plik odpowiedzi: najpierw pytanie 1 testu, każde z literą jego odpowiedzi w teście (nie tak, jak wydrukowała ją przemieszana wersja).</translation>
    </message>
    <message>
        <source>Order of the answers</source>
        <translation>Kolejność odpowiedzi</translation>
    </message>
    <message>
        <source>What is missing</source>
        <translation>Czego brakuje</translation>
    </message>
    <message>
        <source>OK or Cancel</source>
        <translation>OK lub Anuluj</translation>
    </message>
    <message>
        <source>Add the row and grade again</source>
        <translation>Dodaj wiersz i oceń ponownie</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>Type the student ID.</source>
        <translation>Wpisz identyfikator ucznia.</translation>
    </message>
    <message>
        <source>%1 of %2 answers typed.</source>
        <translation>Wpisano %1 z %2 odpowiedzi.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Usage: brevoxteacher [options] [TEST.tst]</source>
        <translation>Użycie: brevoxteacher [opcje] [TEST.tst]</translation>
    </message>
    <message>
        <source>Checks, converts and prints tests, reads marked answer sheets,
grades a class and shows the item analysis, in a window.</source>
        <translation>Sprawdza, konwertuje i drukuje testy, odczytuje wypełnione karty odpowiedzi,
ocenia klasę i pokazuje analizę pytań, w oknie.</translation>
    </message>
    <message>
        <source>A test to open.</source>
        <translation>Test do otwarcia.</translation>
    </message>
    <message>
        <source>Read and write test files in this code page (874, 1250 to 1258; also cp1250, windows-1250) instead of the one chosen in the window or the locale&apos;s.</source>
        <translation>Odczytuj i zapisuj pliki testów w tej stronie kodowej (874, od 1250 do 1258; także cp1250, windows-1250) zamiast wybranej w oknie lub wynikającej z ustawień regionalnych.</translation>
    </message>
    <message>
        <source>unknown code page &quot;%1&quot; (known: %2)</source>
        <translation>nieznana strona kodowa „%1” (znane: %2)</translation>
    </message>
    <message>
        <source>one test at a time</source>
        <translation>jeden test naraz</translation>
    </message>
</context>
</TS>
