import { toNumber } from '../../core/format';
import { count, list, record, text } from './dashboardRead';
import { seriesLabel } from './analysesRead';

export interface ResidentBill {
  id: string;
  periodLabel: string;
  dueDate: string;
  amount: number;
  status: string;
}

export interface ResidentPayment {
  id: string;
  paidAt: string;
  method: string;
  amount: number;
}

export interface ResidentDashboard {
  currentBalance: number;
  currentCredit: number;
  unpaidBills: number;
  unreadMessages: number;
  declaredPersons: number;
  recentBills: ResidentBill[];
  recentPayments: ResidentPayment[];
}

export interface ApartmentMonth {
  label: string;
  amount: number;
  paid: number;
  average: number;
}

export interface ApartmentHistory {
  outstanding: number;
  series: ApartmentMonth[];
}

export function readResidentDashboard(raw: unknown): ResidentDashboard {
  const answer = record(raw);
  return {
    currentBalance: toNumber(answer.current_balance),
    currentCredit: toNumber(answer.current_credit),
    unpaidBills: count(answer.unpaid_bills_count),
    unreadMessages: count(answer.unread_messages_count),
    declaredPersons: count(answer.declared_persons),
    recentBills: list(answer.recent_bills).map((item) => {
      const bill = record(item);
      const payable = bill.payable_amount ?? bill.amount_to_pay;
      return {
        id: text(bill.id),
        periodLabel: text(record(bill.period).label),
        dueDate: text(bill.due_date),
        amount: toNumber(payable),
        status: text(bill.status),
      };
    }),
    recentPayments: list(answer.recent_payments).map((item) => {
      const payment = record(item);
      return { id: text(payment.id), paidAt: text(payment.paid_at), method: text(payment.payment_method), amount: toNumber(payment.amount) };
    }),
  };
}

export function readApartmentHistory(raw: unknown): ApartmentHistory {
  const answer = record(raw);
  return {
    outstanding: toNumber(answer.outstanding),
    series: list(answer.series).map((item) => {
      const month = record(item);
      return { label: seriesLabel(month), amount: toNumber(month.amount), paid: toNumber(month.paid), average: toNumber(month.average) };
    }),
  };
}
