-- Counts carried over are read as the stored values convert: a text with
-- blanks, a fraction (halves to even), an empty text, NULL, letters, a blob,
-- a number written with an exponent; a month stored as a blob or NULL, or
-- not before the generated one, counts nothing. With Priorytet 1 every person
-- (one a group) takes a place on the 1st in order of these totals: 2 (B),
-- 4 (C), 6 (D), 8 (E), 10 (F), 14 (G), 16 (H), 18 (I); A's previous month
-- ends at 09:00 of the 1st (blanks around the stored date), a gap.
-- request: month=2023-03 duties=1 groups=1,2,3,4,5,6,7,8,9 ruleset=0
-- expect: /Baza/Dzien[@Id='1']/Sluzba/Osoba => 2,3,4,5,6,7,8,9
-- expect: /Baza/Dzien[@Id='2']/Sluzba/Osoba => 2,3,4,5,6,1,7,8,9
-- person: 1 A a | A | 30 | 2023-03-31 16:00:00
UPDATE opcje SET Value='[nazwisko]' WHERE Name='CellShow';
UPDATE opcje SET Value='1' WHERE Name='Priorytet';
INSERT INTO grupy (nazwa) VALUES ('A'), ('B'), ('C'), ('D'), ('E'), ('F'), ('G'), ('H'), ('I');
INSERT INTO ludzie (id_grupa, nazwisko, imie, stopien, mezczyzna, przywilej, random) VALUES
 ('1', 'A', 'a', '', 1, 0, 1), ('2', 'B', 'a', '', 1, 0, 1), ('3', 'C', 'a', '', 1, 0, 1),
 ('4', 'D', 'a', '', 1, 0, 1), ('5', 'E', 'a', '', 1, 0, 1), ('6', 'F', 'a', '', 1, 0, 1),
 ('7', 'G', 'a', '', 1, 0, 1), ('8', 'H', 'a', '', 1, 0, 1), ('9', 'I', 'a', '', 1, 0, 1);
INSERT INTO ludzie_last (id_osoba, miesiac, ilosc, data) VALUES
 ('1', '2023-02', ' 12 ', ' 2023-03-01 09:00 '),
 ('1', '2023-02', 0, '2023-02-01'),
 ('2', '2023-01', '2.5', ''),
 ('2', X'323032332D3032', 1000, ''),
 ('3', '2023-01', 3.5, ''),
 ('4', '2023-01', '', ''), (' 4 ', '2023-01', 6, ''),
 ('4', NULL, 1000, ''),
 ('5', '2023-01', NULL, ''), ('5', '2022-12', 8, ''),
 ('6', '2023-01', 'abc', ''), ('6', '2022-11', 10, ''),
 ('7', '2023-01', X'3134', ''),
 ('8', '2023-01', '1.6e1', ''),
 ('9', ' 2023-02', 18, ''), ('9', '2023-03', 1, ''), ('9', '2023-04', 100, '');
INSERT INTO sluzby (nazwa, od, okres, ilosc_std, kobiety, rest, calagrupa) VALUES
 ('Warta', '08:00', 8, 9, 1, 0, 0);
