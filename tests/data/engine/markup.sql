-- Names and duty names that markup must escape reach the roster as they are
-- stored: the markup characters, line breaks, letters beyond ASCII, a NUL
-- inside a name (cut there), ids past 32 bits; a duty whose places all stay
-- empty; absences logged under such ids.
-- request: month=2023-02 duties=7000000000,2 groups=1 ruleset=0
-- expect: /Baza/Dzien[@Id='1']/Sluzba[@Id='7000000000']/Osoba => 9000000000002,9000000000003
-- expect: /Baza/Dzien[@Id='1']/Sluzba[@Id='2']/Osoba =>
-- expect: /Baza/Exclusions/Day[@Id='1']/Item => 9000000000001P
UPDATE opcje SET Value='[nazwisko] [imie]' WHERE Name='CellShow';
INSERT INTO grupy (nazwa) VALUES ('A');
INSERT INTO ludzie (id, id_grupa, nazwisko, imie, stopien, mezczyzna, przywilej, random) VALUES
 (9000000000001, '1', 'Kot & <Lis>', '"Ola"', '', 0, 0, 1),
 (9000000000002, '1', 'Łukasiewicz', 'Zoë ''Ż''', '', 0, 0, 2),
 (9000000000003, '1', 'Pół' || char(13) || char(10) || 'Nowy', 'Jan>', '', 0, 0, 3),
 (9000000000004, '1', 'Ab' || char(0) || 'cd', 'Ewa', '', 0, 0, 4);
INSERT INTO sluzby (id, nazwa, od, okres, ilosc_std, kobiety, rest, calagrupa) VALUES
 (7000000000, 'Noc' || char(13) || char(10) || '& "dzień" <A>', '08:00', 8, 2, 1, 0, 0),
 (2, 'Tylko mężczyźni', '20:00', 4, 1, 0, 0, 0);
INSERT INTO zwolnienia (od, "do", rodzaj, id_item, opis) VALUES
 ('2023-01-30', '2023-02-02', 0, '9000000000001', 'L4');
