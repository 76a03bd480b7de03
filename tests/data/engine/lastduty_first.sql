-- Of a person's rows of the previous month the first one stored gives the
-- last duty, blanks around its time left out; a later one is not read at all,
-- however it is written. A1 is free from 10:00 of the 1st.
-- request: month=2023-02 duties=1 groups=1 ruleset=0
-- expect: /Baza/Dzien[@Id<=3]/Sluzba/Osoba => 2,1,2
UPDATE opcje SET Value='[nazwisko]' WHERE Name='CellShow';
INSERT INTO grupy (nazwa) VALUES ('Alfa');
INSERT INTO ludzie (id_grupa, nazwisko, imie, stopien, mezczyzna, przywilej, random) VALUES
 ('1', 'A1', 'a', '', 1, 0, 1), ('1', 'A2', 'a', '', 1, 0, 2);
INSERT INTO ludzie_last (id_osoba, miesiac, ilosc, data) VALUES
 ('1', '2023-01', 0, ' 2023-02-01 10:00 '),
 ('1', '2023-01', 5, 'wczoraj');
INSERT INTO sluzby (nazwa, od, okres, ilosc_std, kobiety, rest, calagrupa) VALUES
 ('Warta', '08:00', 8, 1, 1, 0, 0);
