import { describe, expect, it } from 'vitest';
import { toMonthExpense } from '../distribution/distributionTypes';
import { toApartmentGroup } from './apartmentGroup';
import { filterGroups, memberPreview, toggleStaircase, unionMembers, usesInMonth } from './groupRules';

const group = (id: number, kind: string, numbers: string[], name = `G${id}`) =>
  toApartmentGroup({ id, name, kind, apartments: numbers.map((number, index) => ({ id: id * 100 + index, number })) });

describe('apartment groups', () => {
  it('names the first fourteen members in number order', () => {
    const numbers = Array.from({ length: 16 }, (_, index) => String(16 - index));
    expect(memberPreview(group(1, 'group', numbers))).toBe('Ap. 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14…');
    expect(memberPreview(group(1, 'group', ['2', '10']))).toBe('Ap. 2, 10');
    expect(memberPreview(group(1, 'group', []))).toBe('Niciun apartament');
  });

  it('finds the lines of the month on the group, and not those on a section with the same id', () => {
    const expense = toMonthExpense({
      id: 1,
      mode: 'lines',
      lines: [
        { id: 1, category_id: 1, category_name: 'Lift', amount: 120, scope_type: 'group', scope_id: 4 },
        { id: 2, category_id: 1, category_name: 'Curățenie', amount: 15.5, scope_type: 'section', scope_id: 4 },
        { id: 3, category_id: 1, category_name: 'Apă', amount: 1, scope_type: 'association' },
      ],
    });
    expect(usesInMonth(group(4, 'group', ['1']), [expense])).toEqual(['Lift (120,00)']);
    expect(usesInMonth(group(4, 'section', ['1']), [expense])).toEqual(['Curățenie (15,50)']);
  });

  it('moves apartments into a group that already holds some of them without doubling them', () => {
    expect(unionMembers([1, 2, 3], [3, 4])).toEqual([1, 2, 3, 4]);
  });

  it('toggles a staircase: takes in the missing apartments, and takes all out when all were in', () => {
    expect(toggleStaircase([1], [1, 2, 3]).sort()).toEqual([1, 2, 3]);
    expect(toggleStaircase([1, 2, 3, 9], [1, 2, 3])).toEqual([9]);
  });

  it('filters by kind and by name or apartment number, ignoring diacritics', () => {
    const groups = [group(1, 'section', ['1', '2'], 'Corp Nord'), group(2, 'group', ['15'], 'Parter scară')];
    expect(filterGroups(groups, '', 'section').map((item) => item.id)).toEqual([1]);
    expect(filterGroups(groups, 'scara', 'all').map((item) => item.id)).toEqual([2]);
    expect(filterGroups(groups, '15', 'all').map((item) => item.id)).toEqual([2]);
  });
});
